#pragma once

#include "draw/drawfile/orderedjson.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace drawfile {

// The draw file "sorteadas.json" (and the web copy "sorteadasWeb.json"): the state of the
// round that the main program writes after every change and the external screen reads.
struct DrawFileContent
{
    QString numRod;                         // the round number typed for the web screen
    QString premio;                         // the prize name typed for the web screen
    int called = 0;                         // balls called
    int totalBalls = 75;                    // 75 or 60
    QString modelo;                         // "75 x 20", "60 x 10" ...
    QString nomeOrg;                        // the organiser text of the web screen
    QString acao;                           // "Ins" or "Exc"
    std::optional<QString> pedra;           // the ball typed in the conference (web mode only)
    QStringList balls;                      // two digits each, in call order
    QList<QPair<QString, QString>> winners; // name, value
    QStringList oneShort;                   // names; values are empty
};

inline QString networkFileName()
{
    return QStringLiteral("sorteadas.json");
}
inline QString webFileName()
{
    return QStringLiteral("sorteadasWeb.json");
}

// The document with its six members in their fixed order.
OrderedJson drawDocument(const DrawFileContent& content);
// The bytes of the file: the document in the readable layout, ending with CR LF.
QByteArray drawFileBytes(const DrawFileContent& content);

// Reads a draw file as the external screen does: the round facts of "informarDadosRodada"
// by position (called count third, remaining fourth, model fifth), the called balls and
// the two card lists in their order. Nullopt (with `error`) when the file is no draw file.
std::optional<DrawFileContent> readDrawFile(const QByteArray& bytes, QString* error = nullptr);

} // namespace drawfile
