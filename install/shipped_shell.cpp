/*
 * Fills the two shipped event tables. Event_ger.db gets one row for the default event, dated
 * today. identifica.DB gets the sample event record that a new event is reset to. The record's
 * values are built in the same order as its column names and then bound to one parameterised
 * INSERT.
 */
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "data/database.h"
#include "install/shippedtables.h"
#include "platform/settings.h"

#include <QDate>

namespace install {

namespace {

void fillEventList(data::Database& db)
{
    // The database path is left empty: the default event's folder is the program folder itself.
    db.exec(QStringLiteral("Event_ger.db"),
            QStringLiteral("INSERT INTO \"Event_ger\" (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES (?, ?, '')"),
            {QStringLiteral("Bingo Evento Padrão"), QDate::currentDate().toString(Qt::ISODate)});
}

// The default event's record: the sample event that a new event is also reset to.
void fillEventRecord(data::Database& db)
{
    // The card and prize totals are stored scrambled with the key from the settings.
    const quint8 key = platform::Settings::scramblerKey();
    auto scrambled = [key](const QString& v) { return common::scrambleText(v, key); };
    const QString footer = QStringLiteral(
        "Digite aqui alguma informação que desejar sair no final da cartela ( apague este e insira o seu )");
    const QStringList prizes = {"1 GELADEIRA DUPLEX", "1 TV LED 32\"",  "1 MOTO BIZ 100", "1 GARROTE",
                                "1 BICICLETA",        "1 MINI-SISTEM",  "1 MOTO 125",     "1 MOTO 150",
                                "1 FREEZER",          "1 CARRO ZERO KM"};
    QStringList cols = {"CÓDIGO",         "REALIZAR",      "HORARIO",      "ORGANIZAÇÃO",    "RODAPÉ",
                        "Valor",          "Serie",         "Situacao",     "TITULO",         "PROMOVIDO",
                        "Local",          "ModeloB",       "Total_cart",   "Total_cart25",   "Total_cart15",
                        "Total_cart24",   "Total_cart10",  "Total_premio", "Total_premio25", "Total_premio15",
                        "Total_premio24", "Total_premio10"};
    // These twelve values pair with the first twelve columns in order. ORGANIZAÇÃO and RODAPÉ both
    // take the footer prompt.
    QVariantList values = {1,
                           QDate::currentDate().toString(Qt::ISODate),
                           QStringLiteral("20:00:00"),
                           footer,
                           footer,
                           10.0,
                           QStringLiteral("1256-B"),
                           QStringLiteral("Bingo Ativo"),
                           QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"),
                           QStringLiteral("DIRETORIA DA ENTIDADE"),
                           QStringLiteral("RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000"),
                           QStringLiteral("75x20")};
    // Five zeros for Total_cart through Total_cart10.
    for (int i = 0; i < 5; ++i)
        values << scrambled(QStringLiteral("0"));
    // Five fives for Total_premio through Total_premio10.
    for (int i = 0; i < 5; ++i)
        values << scrambled(QStringLiteral("5"));
    // Column and value are appended together, so the pairing holds. prizeFields must have at least
    // ten entries, or at() fails.
    for (int i = 0; i < prizes.size(); ++i) {
        cols << common::eventrecord::prizeFields().at(i);
        values << prizes.at(i);
    }
    // Every column is double-quoted as an identifier, since several names have accents or mixed
    // case. Each one gets its own bound mark.
    QStringList quoted, marks;
    for (const auto& c : cols) {
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    db.exec(QStringLiteral("identifica.DB"),
            QStringLiteral("INSERT INTO \"identifica\" (%1) VALUES (%2)")
                .arg(quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

} // namespace

QList<ShippedTable> shellTables()
{
    return {
        {common::eventrecord::eventListDefinition(), fillEventList, {}},
        {common::eventrecord::definition(), fillEventRecord, {}},
    };
}

} // namespace install
