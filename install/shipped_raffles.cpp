/*
 * Supplies the raffle tables of the program folder and copies the raffle pictures. The bank is
 * built for three blocks and stored under RifaBase.xml. The repeat and check tables ship empty,
 * and the models and tickets tables each get one sample row. Each fill function receives the
 * database holding its table. writeRaffleFiles copies two pictures from the library's resources,
 * keeps any whole picture in place, and reports every failure in one throw at the end.
 */
#include "common/usererror.h"
#include "data/database.h"
#include "install/installfile.h"
#include "install/shippedtables.h"
#include "raffles/rafflebank.h"
#include "raffles/raffletables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The raffle pictures live in a resource file of this library; a static library's
// resources are registered by hand.
static void initRaffleResources()
{
    Q_INIT_RESOURCE(raffle_arts);
}

namespace install {

namespace {

// The bank ships built for the three blocks, by the same build the raffle window runs.
void fillBank(data::Database& db)
{
    raffles::RaffleBank bank(db);
    // Builds each of the three blocks, from block 2 down to block 0.
    for (int block = 2; block >= 0; --block)
        bank.build(block);
}

void fillRaffleModel(data::Database& db)
{
    // The text declares code page 1252, so accented letters are written as RTF hex escapes such as
    // \'ea.
    const QString text =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n{\\colortbl "
                       ";\\red0\\green0\\blue160;}\n"
                       "\\pard\\qc {\\f0\\fs28\\cf1\\b RIFA BENEFICENTE}\\par\n"
                       "\\pard\\qc {\\f0\\fs20 Pr\\'eamio: 1 BICICLETA ARO 26}\\par\n"
                       "\\pard\\qc {\\f0\\fs18 Sorteio pela Loteria Federal de 20/12}\\par\n"
                       "\\pard\\qc {\\f0\\fs16\\i Organiza\\'e7\\'e3o: Diretoria da Entidade}\n}");
    // The empty picture and date and the zero picture type are written into the SQL. Only name,
    // text, value and type are bound, in the order of the four marks.
    db.exec(raffles::kModelsFile,
            QStringLiteral(
                "INSERT INTO %1 (Nome_rifa, Texto_rifa, Imagem_rifa, Imagem_tipo, Valor_rifa, Data_rifa, "
                "Tipo) VALUES (?, ?, '', 0, ?, '', ?)")
                .arg(data::Database::sqlName(raffles::kModelsFile)),
            {QStringLiteral("RIFA EXEMPLO"), text, QStringLiteral("R$ 5,00"), QStringLiteral("1 Número")});
}

void fillTicketModel(data::Database& db)
{
    const QString ticket =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n{\\colortbl "
                       ";\\red128\\green0\\blue0;}\n"
                       "\\pard\\qc {\\f0\\fs28\\cf1\\b INGRESSO}\\par\n"
                       "\\pard\\qc {\\f0\\fs18 Bingo beneficente da entidade}\\par\n"
                       "\\pard\\qc {\\f0\\fs16 Apresente este ingresso na entrada do evento.}\n}");
    const QString stub =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n{\\colortbl ;}\n"
                       "\\pard\\qc {\\f0\\fs16\\b CANHOTO}\\par\n\\pard {\\f0\\fs14 Nome:}\n}");
    // The picture named here is Art_ingresso.jpg, which writeRaffleFiles installs under mod.
    db.exec(
        raffles::kTicketsFile,
        QStringLiteral("INSERT INTO %1 (Nome_bilh, Texto_bilh, TextoCanhoto, Imagem_bilh, TipoImagem_bilh, "
                       "TipoBilhete, UsarQrCode, UsarCodBarra) VALUES (?, ?, ?, ?, 0, ?, ?, ?)")
            .arg(data::Database::sqlName(raffles::kTicketsFile)),
        {QStringLiteral("INGRESSO EXEMPLO"), ticket, stub, QStringLiteral("Art_ingresso.jpg"),
         QStringLiteral("Com Canhoto"), QStringLiteral("So no Bilhete"),
         QStringLiteral("Bilhete e Canhoto")});
}

} // namespace

QList<ShippedTable> raffleTables()
{
    // The third member is the at-rest file name, and only the bank has one. A table with no fill
    // function ships empty.
    return {
        {raffles::bankDefinition(), fillBank, QStringLiteral("RifaBase.xml")},
        {raffles::repeatedDefinition(), {}, {}},
        {raffles::checkDefinition(), {}, {}},
        {raffles::modelsDefinition(), fillRaffleModel, {}},
        {raffles::ticketsDefinition(), fillTicketModel, {}},
    };
}

void writeRaffleFiles(const QString& folder, RewrittenFiles& rewritten)
{
    initRaffleResources();
    QStringList failures;
    // Each name is both the path under the program folder and the path under ":/install/raffles/".
    for (const char* name : {"Rifa/SemImagem.jpg", "mod/Art_ingresso.jpg"}) {
        const QString target = QDir(folder).filePath(QString::fromLatin1(name));
        try {
            // The folder is made before the check, so it exists even when the picture in place
            // stays.
            if (!QDir().mkpath(QFileInfo(target).path()))
                throw common::UserError(QStringLiteral("Não foi possível criar a pasta %1")
                                            .arg(QDir::toNativeSeparators(QFileInfo(target).path())));
            QString why;
            if (isWhole(target, {}, &why))
                continue;
            copyInstalledFile(QStringLiteral(":/install/raffles/") + QString::fromLatin1(name), target);
            // Owner can read and write, while group and others can only read.
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
            if (!why.isEmpty())
                rewritten.append({QString::fromLatin1(name), why});
        } catch (const common::UserError& e) {
            // A failure stops only this picture; the loop goes on to the next.
            failures << e.text();
        }
    }
    // Every picture has been tried before any failure is reported.
    throwFailures(failures);
}

} // namespace install
