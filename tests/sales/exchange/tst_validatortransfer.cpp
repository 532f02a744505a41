#include "common/cardmodel.h"
#include "common/fixedrecord.h"
#include "common/usererror.h"
#include "data/database.h"
#include "drivecallrecorder.h"
#include "exchangefiles/exchangefiles.h"
#include "exchangefiles/transfersettings.h"
#include "exchangefiles/validations.h"
#include "generation/bankmark.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "sales/exchange/validatortransfer.h"
#include "sales/sellertables.h"
#include "smalldrive.h"
#include "validationbankrows.h"
#include "validator/sellerfile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>
#include <optional>
#include <unistd.h>

using sales::exchange::ValidatorTransfer;
using Kind = ValidatorTransfer::Kind;

namespace {

const QByteArray kProgramBytes("#!/bin/sh\necho validador\n");

// A program folder with the validator's program, an event folder with its sellers, and a
// separate folder standing for the removable drive.
class Folders
{
public:
    Folders()
    {
        QDir().mkpath(eventFolder());
        db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
        db->setFolder(eventFolder());
        db->createTable(sales::sellersDefinition());
        QFile program(programFile());
        program.open(QIODevice::WriteOnly);
        program.write(kProgramBytes);
        program.close();
        QFile::setPermissions(programFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadGroup | QFile::ExeGroup);
        QDir().mkpath(drive());
    }
    QString programFolder() const { return m_dir.filePath(QStringLiteral("Valtremonia")); }
    QString eventFolder() const { return programFolder() + QStringLiteral("/BINGO_02"); }
    QString programFile() const { return QDir(programFolder()).filePath(ValidatorTransfer::programName()); }
    QString drive() const { return m_dir.filePath(QStringLiteral("pendrive")); }
    QString target(const QString& name = QString()) const
    {
        const QString folder = QDir(drive()).filePath(ValidatorTransfer::kFolderName);
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }
    void addSeller(int code, const QString& name, const QString& document = QString(),
                   const QString& city = QString())
    {
        db->exec(
            QString::fromLatin1(sales::kSellersFile),
            QStringLiteral("INSERT INTO cadVendedor (Codvend, Nome, Documento, Cidade) VALUES (?, ?, ?, ?)"),
            {code, name, document.isNull() ? QStringLiteral("") : document,
             city.isNull() ? QStringLiteral("") : city});
    }
    ValidatorTransfer transfer(int model = 25, int prepared = 1500) const
    {
        ValidatorTransfer::Sources s;
        s.programFolder = programFolder();
        s.eventDatabase = db.get();
        s.model = model;
        s.preparedCount = prepared;
        s.scramblerKey = common::kDefaultScramblerKey;
        return ValidatorTransfer(s);
    }
    QStringList listing() const
    {
        return QDir(target()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name | QDir::IgnoreCase);
    }

    std::unique_ptr<data::Database> db;

private:
    QTemporaryDir m_dir;
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString refusal(const std::function<void()>& step)
{
    try {
        step();
    } catch (const common::UserError& e) {
        return e.text();
    }
    return QString();
}

// Records of validated cards, as the validator writes them.
QByteArray records(std::initializer_list<const char*> cards)
{
    QByteArray bytes;
    for (const char* card : cards) {
        common::TRegCartelaValida r;
        r.Cartela = QString::fromLatin1(card);
        r.Validado = QStringLiteral("S");
        r.Tipo = QStringLiteral("1");
        bytes += r.encode();
    }
    return bytes;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// The validator's folder written for another computer.
class TestValidatorTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Program, sellers and settings: exactly these files, the program still executable, the
    // sellers file as the validator reads it and the settings with the prepared count.
    void programAndSellers()
    {
        Folders f;
        f.addSeller(12, QStringLiteral("MARIA"), QString(), QStringLiteral("CAMPINAS/SP"));
        f.addSeller(7, QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("123.456.789-00"),
                    QStringLiteral("SÃO PAULO/SP"));
        const ValidatorTransfer::Outcome o = f.transfer().run(f.drive(), Kind::ProgramAndSellers);
        QCOMPARE(o.sellers, 2);
        QVERIFY(o.notices.isEmpty());
        QVERIFY(o.success.text.startsWith(QStringLiteral("Dados gravados com Sucesso na Unidade escolhida")));
        QCOMPARE(f.listing(),
                 (QStringList{QStringLiteral("configBase.ini"), QStringLiteral("configValid.sys"),
                              QStringLiteral("TabVendedor.dat"), ValidatorTransfer::programName()}));
        QCOMPARE(bytesOf(f.target(ValidatorTransfer::programName())), kProgramBytes);
        // The event's bank, which had no mark, took one, and the transfer noted it for the
        // validator beside the settings.
        const QString bank = generation::bankmark::read(f.eventFolder(), *common::CardModel::find(25));
        QVERIFY(!bank.isEmpty());
        QCOMPARE(bytesOf(f.target(QStringLiteral("configBase.ini"))),
                 QStringLiteral("[VALIDACOES]\r\nBANCO_TRANSFERIDO=%1\r\n").arg(bank).toLatin1());
        QVERIFY(QFileInfo(f.target(ValidatorTransfer::programName())).isExecutable());
        // The sellers file, byte for byte, and read by the validator.
        const QByteArray sellers = bytesOf(f.target(QStringLiteral("TabVendedor.dat")));
        QCOMPARE(sellers,
                 ::exchangefiles::encodeSellers({{"007", "JOÃO D'ÁVILA", "123.456.789-00", "SÃO PAULO/SP"},
                                                 {"012", "MARIA", "", "CAMPINAS/SP"}}));
        QCOMPARE(sellers.size(), 254);
        QCOMPARE(sellers.mid(0, 4), QByteArray("\x03"
                                               "007"));
        QCOMPARE(sellers.mid(4, 13), QByteArray("\x0C"
                                                "JO\xC3O D'\xC1VILA"));
        QCOMPARE(sellers.mid(17, 38), QByteArray(38, '\0'));
        validator::SellerFile read;
        read.load(f.target(QStringLiteral("TabVendedor.dat")));
        QCOMPARE(read.find(QStringLiteral("7"))->Nome, QStringLiteral("JOÃO D'ÁVILA"));
        QCOMPARE(read.find(QStringLiteral("12"))->Cidade, QStringLiteral("CAMPINAS/SP"));
        // The settings as the validator reads them, byte for byte.
        QCOMPARE(::exchangefiles::transfer::readPreparedCount(f.target(QStringLiteral("configValid.sys"))),
                 1500);
        QCOMPARE(bytesOf(f.target(QStringLiteral("configValid.sys"))),
                 QByteArray("[CONFIGURA\xC7\xC3O]\r\nModelo=25\r\nTotalP=\xB5\xB1\xB6\xB6\r\n"));
        // Both files were first written in the program folder.
        QCOMPARE(bytesOf(QDir(f.programFolder()).filePath(QStringLiteral("TabVendedor.dat"))), sellers);
    }

    void programOnly()
    {
        Folders f;
        f.addSeller(7, QStringLiteral("JOÃO"));
        const auto o = f.transfer(10, 300).run(f.drive(), Kind::ProgramOnly);
        QCOMPARE(o.sellers, 0);
        QCOMPARE(f.listing(),
                 (QStringList{QStringLiteral("configBase.ini"), QStringLiteral("configValid.sys"),
                              ValidatorTransfer::programName()}));
        QCOMPARE(::exchangefiles::transfer::readPreparedCount(f.target(QStringLiteral("configValid.sys"))),
                 300);
    }

    // Without sellers the executable and the settings still go, with the notice, and no
    // sellers file of an earlier event goes along.
    void noSellersSendsNone()
    {
        Folders f;
        const QString stale = QDir(f.programFolder()).filePath(QStringLiteral("TabVendedor.dat"));
        QDir().mkpath(f.target());
        for (const QString& path : {stale, f.target(QStringLiteral("TabVendedor.dat"))}) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(::exchangefiles::encodeSellers({{"001", "OUTRO EVENTO", "", ""}}));
        }
        const auto o = f.transfer().run(f.drive(), Kind::ProgramAndSellers);
        QCOMPARE(o.sellers, 0);
        QCOMPARE(o.notices.size(), 1);
        QVERIFY(o.notices.first().text.startsWith(
            QStringLiteral("Não existe Vendedores cadastrado nesse projeto de Bingo atual.")));
        QCOMPARE(f.listing(),
                 (QStringList{QStringLiteral("configBase.ini"), QStringLiteral("configValid.sys"),
                              ValidatorTransfer::programName()}));
        QVERIFY(!QFile::exists(stale));
    }

    // A code the three-character field cannot hold would credit another seller: the
    // transfer is refused, naming each such seller, before anything is written.
    void sellerCodesAbove999AreRefused()
    {
        Folders f;
        f.addSeller(7, QStringLiteral("JOÃO"));
        f.addSeller(1000, QStringLiteral("ANA"));
        f.addSeller(1234, QStringLiteral("BETO"));
        const QString text = refusal([&] { f.transfer().run(f.drive(), Kind::ProgramAndSellers); });
        QVERIFY2(text.contains(QStringLiteral("1000 - ANA\n1234 - BETO")), qPrintable(text));
        QVERIFY(!QFileInfo::exists(f.target()));
        QVERIFY(!QFile::exists(QDir(f.programFolder()).filePath(QStringLiteral("TabVendedor.dat"))));
        // Only the program may still go.
        f.transfer().run(f.drive(), Kind::ProgramOnly);
        QVERIFY(QFileInfo::exists(f.target(ValidatorTransfer::programName())));
    }

    // A validator folder kept from an earlier version, whose validations noted no card bank:
    // they are counted, whole records only, and told with what becomes of them, since nothing
    // says they are of this event; they stay byte for byte, and the settings they were begun
    // under are noted for the validator's start when nothing noted them.
    void validationsInTheFolderAreToldAndKept_data()
    {
        QTest::addColumn<int>("earlierModel");
        QTest::addColumn<int>("earlierPrepared");
        QTest::addColumn<QByteArray>("configBase");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("torn"); // bytes of a last record cut short in the store
        QTest::addColumn<int>("previous");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("noted");
        const QString unmarked = QStringLiteral(
            "A pasta do Validador guarda %1, feitas para uma transferência (%2) que não registrou o banco "
            "de cartelas: não há como saber se são deste evento; a transferência atual é de cartelas "
            "75x15, 600 preparadas.\n\nNada disso foi apagado");
        QTest::newRow("two cards of a 75x20 event, nothing noted")
            << 20 << 800 << QByteArray("[BASEFIXA]\r\nTIPOVALID=0\r\n") << 2 << 0 << 0
            << unmarked.arg(QStringLiteral("2 cartelas validadas em CartelasValidas.dat"),
                            QStringLiteral("cartelas 75x20, 800 preparadas"))
            << QStringLiteral("[VALIDACOES]\r\nMODELO=20\r\nPREPARADAS=800\r\nBANCO=\r\n");
        // The validator was killed as it wrote its third record: two validations.
        QTest::newRow("two records and a torn third")
            << 20 << 800 << QByteArray("[BASEFIXA]\r\nTIPOVALID=0\r\n") << 2 << 100 << 0
            << unmarked.arg(QStringLiteral("2 cartelas validadas em CartelasValidas.dat"),
                            QStringLiteral("cartelas 75x20, 800 preparadas"))
            << QStringLiteral("[VALIDACOES]\r\nMODELO=20\r\nPREPARADAS=800\r\nBANCO=\r\n");
        QTest::newRow("noted 75x20 under settings already of 75x15")
            << 15 << 600 << QByteArray("[VALIDACOES]\r\nMODELO=20\r\nPREPARADAS=800\r\n") << 2 << 0 << 0
            << unmarked.arg(QStringLiteral("2 cartelas validadas em CartelasValidas.dat"),
                            QStringLiteral("cartelas 75x20, 800 preparadas"))
            << QStringLiteral("[VALIDACOES]\r\nMODELO=20\r\nPREPARADAS=800\r\n");
        QTest::newRow("the previous store and the batch's count")
            << 20 << 800 << QByteArray("[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=5\r\nTOTAL_PROCESSADO=3\r\n")
            << 0 << 0 << 1
            << unmarked.arg(QStringLiteral("1 cartela validada em CartelasValidasAnterior.dat e 3 cartelas "
                                           "contadas no lote em configBase.ini"),
                            QStringLiteral("cartelas 75x20, 800 preparadas"))
            << QStringLiteral("TOTAL_PROCESSADO=3\r\n");
        QTest::newRow("no transfer known for them")
            << 0 << 0 << QByteArray() << 2 << 0 << 0
            << QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, e "
                              "não há registro da transferência para a qual elas foram feitas")
            << QString();
        // The same settings, or more cards of the same model, no longer tell the same event.
        QTest::newRow("the same settings")
            << 15 << 600 << QByteArray() << 2 << 0 << 0
            << unmarked.arg(QStringLiteral("2 cartelas validadas em CartelasValidas.dat"),
                            QStringLiteral("cartelas 75x15, 600 preparadas"))
            << QStringLiteral("[VALIDACOES]\r\nMODELO=15\r\nPREPARADAS=600\r\nBANCO=\r\n");
        QTest::newRow("more cards prepared for the same model")
            << 15 << 400 << QByteArray() << 2 << 0 << 0
            << unmarked.arg(QStringLiteral("2 cartelas validadas em CartelasValidas.dat"),
                            QStringLiteral("cartelas 75x15, 400 preparadas"))
            << QStringLiteral("[VALIDACOES]\r\nMODELO=15\r\nPREPARADAS=400\r\nBANCO=\r\n");
        QTest::newRow("fewer cards prepared for the same model")
            << 15 << 900 << QByteArray() << 2 << 0 << 0
            << unmarked.arg(QStringLiteral("2 cartelas validadas em CartelasValidas.dat"),
                            QStringLiteral("cartelas 75x15, 900 preparadas"))
            << QStringLiteral("[VALIDACOES]\r\nMODELO=15\r\nPREPARADAS=900\r\nBANCO=\r\n");
    }
    void validationsInTheFolderAreToldAndKept()
    {
        QFETCH(int, earlierModel);
        QFETCH(int, earlierPrepared);
        QFETCH(QByteArray, configBase);
        QFETCH(int, stored);
        QFETCH(int, torn);
        QFETCH(int, previous);
        QFETCH(QString, told);
        QFETCH(QString, noted);
        Folders f;
        f.addSeller(7, QStringLiteral("JOÃO"));
        QDir().mkpath(f.target());
        if (earlierModel != 0)
            ::exchangefiles::transfer::write(f.target(QStringLiteral("configValid.sys")), earlierModel,
                                             earlierPrepared);
        const QByteArray store =
            records({"365", "436", "512"}).left(stored * common::TRegCartelaValida::kSize + torn);
        const QByteArray earlier = records({"120"}).left(previous * common::TRegCartelaValida::kSize);
        put(f.target(QStringLiteral("CartelasValidas.dat")), store);
        if (previous > 0)
            put(f.target(QStringLiteral("CartelasValidasAnterior.dat")), earlier);
        if (!configBase.isEmpty())
            put(f.target(QStringLiteral("configBase.ini")), configBase);

        const auto o = f.transfer(15, 600).run(f.drive(), Kind::ProgramAndSellers);

        QStringList texts;
        for (const auto& notice : o.notices)
            texts << notice.text;
        QVERIFY2(texts.size() == 1 && texts.first().contains(told),
                 qPrintable(texts.join(QStringLiteral("|"))));
        // Nothing of them deleted or changed; the transfer itself done.
        QCOMPARE(bytesOf(f.target(QStringLiteral("CartelasValidas.dat"))), store);
        if (previous > 0)
            QCOMPARE(bytesOf(f.target(QStringLiteral("CartelasValidasAnterior.dat"))), earlier);
        const QString base = QString::fromLatin1(bytesOf(f.target(QStringLiteral("configBase.ini"))));
        QVERIFY2(base.contains(noted), qPrintable(base));
        QVERIFY2(base.contains(QString::fromLatin1(configBase)), qPrintable(base));
        QVERIFY(o.success.text.startsWith(QStringLiteral("Dados gravados com Sucesso")));
        QCOMPARE(::exchangefiles::transfer::readPreparedCount(f.target(QStringLiteral("configValid.sys"))),
                 600);
    }

    // Validations belong to the bingo on the card bank they were made for. The validator
    // transferred for the event's 75x20 bank of 500 prepared cards validates two cards; the
    // folder is then transferred again, the bank's own prepared count sent. Another event's
    // bank, whatever its model and count, and this event's bank after its bingo ended with
    // "Zerar", restored from a backup or without its mark file, are told (each by what
    // happened), the store kept byte for byte. The same bingo with as many cards or more goes
    // on without a word.
    void validationsBelongToTheirCardBank_data() { testsupport::addValidationBankRows(); }
    void validationsBelongToTheirCardBank()
    {
        QFETCH(bool, unmarked);
        QFETCH(QString, change);
        QFETCH(int, prepared);
        QFETCH(QString, told);
        QFETCH(QString, imports);
        namespace v = ::exchangefiles::validations;
        Folders f;
        testsupport::RowBank bank(f.eventFolder());
        if (unmarked) {
            // As an earlier version left it: the settings, the store and the settings its
            // validations were begun under, no bank anywhere.
            QDir().mkpath(f.target());
            ::exchangefiles::transfer::write(f.target(QStringLiteral("configValid.sys")), 20, 500);
            put(f.target(QStringLiteral("configBase.ini")),
                "[BASEFIXA]\r\nTIPOVALID=0\r\n[CONTROLE_LOTE]\r\nLIMITE=0\r\nTOTAL_PROCESSADO=0\r\n"
                "[VALIDACOES]\r\nMODELO=20\r\nPREPARADAS=500\r\n");
        } else {
            QVERIFY(f.transfer(20, bank.prepared()).run(f.drive(), Kind::ProgramOnly).notices.isEmpty());
            // The validator's start notes what its validations begin under.
            (void)v::noteBegunUnder(f.target(), *v::readTransfer(f.target()));
        }
        put(f.target(QStringLiteral("CartelasValidas.dat")), records({"11", "22"}));
        const QByteArray store = bytesOf(f.target(QStringLiteral("CartelasValidas.dat")));
        const QString begun = generation::bankmark::read(f.eventFolder(), bank.model());
        bank.change(change, prepared);
        QCOMPARE(bank.prepared(), prepared);

        const auto o = f.transfer(20, bank.prepared()).run(f.drive(), Kind::ProgramOnly);

        QStringList texts;
        for (const auto& notice : o.notices)
            texts << notice.text;
        if (told.isEmpty())
            QVERIFY2(texts.isEmpty(), qPrintable(texts.join(QStringLiteral("|"))));
        else
            QVERIFY2(texts.size() == 1 && texts.first().startsWith(told) &&
                         o.notices.first().kind == platform::messages::Kind::Warning,
                     qPrintable(texts.join(QStringLiteral("|"))));
        // This event's own validations are never told as another event's.
        const QString another = QStringLiteral("feitas para o banco de cartelas de outro evento");
        if (!told.contains(another))
            QVERIFY2(!texts.join(QString()).contains(another), qPrintable(texts.join(QStringLiteral("|"))));
        QVERIFY(o.success.text.startsWith(QStringLiteral("Dados gravados com Sucesso")));
        QCOMPARE(bytesOf(f.target(QStringLiteral("CartelasValidas.dat"))), store);
        // The transfer's bank noted beside its settings; what the validations were begun
        // under left for the validator's start to judge, with what ended their bank.
        const std::optional<v::TransferSettings> now = v::readTransfer(f.target());
        QVERIFY(now);
        QCOMPARE(*now, (v::TransferSettings{20, prepared,
                                            generation::bankmark::read(f.eventFolder(), bank.model())}));
        const v::Kept kept = v::read(f.target());
        QCOMPARE(kept.begunUnder, (std::optional<v::TransferSettings>(
                                      v::TransferSettings{20, 500, unmarked ? QString() : begun})));
        QCOMPARE(v::continuesUnder(kept.begunUnder, *now), told.isEmpty());
        const QString atStart = v::otherTransferText(kept, *now);
        QVERIFY2(atStart.startsWith(told), qPrintable(atStart));
        // What the words advise, read from every renewal since the validations were made.
        QFETCH(QString, advice);
        QVERIFY2(testsupport::advises(atStart, advice), qPrintable(atStart));
        if (imports == QLatin1String("recusa") && !told.contains(QStringLiteral("outro evento")))
            QVERIFY2(!atStart.contains(QStringLiteral("importe-as nele")), qPrintable(atStart));
    }

    // A transfer of no prepared card ("Excluir Todas" leaves -1 on the generation window, a
    // bank just generated or zeroed has 0) would give the validator settings it refuses to
    // start on: it is refused in words, and nothing is written, neither on the drive (an
    // earlier transfer's folder stays byte for byte) nor in the program folder.
    void noPreparedCardIsRefused_data()
    {
        QTest::addColumn<int>("prepared");
        QTest::addColumn<bool>("earlier"); // the drive holds an earlier transfer's folder
        QTest::newRow("-1, a new drive") << -1 << false;
        QTest::newRow("-1, over an earlier transfer") << -1 << true;
        QTest::newRow("0, a new drive") << 0 << false;
        QTest::newRow("0, over an earlier transfer") << 0 << true;
    }
    void noPreparedCardIsRefused()
    {
        QFETCH(int, prepared);
        QFETCH(bool, earlier);
        Folders f;
        f.addSeller(7, QStringLiteral("JOÃO"));
        QMap<QString, QByteArray> before;
        if (earlier) {
            f.transfer(20, 500).run(f.drive(), Kind::ProgramAndSellers);
            for (const QString& name : f.listing())
                before.insert(name, bytesOf(f.target(name)));
            for (const QString& name : {QStringLiteral("configValid.sys"), QStringLiteral("TabVendedor.dat")})
                QVERIFY(QFile::remove(QDir(f.programFolder()).filePath(name)));
        }
        const QString text =
            refusal([&] { f.transfer(20, prepared).run(f.drive(), Kind::ProgramAndSellers); });
        QVERIFY2(text.startsWith(QStringLiteral(
                     "A transferência do Validador NÃO foi feita: não há cartelas preparadas no banco de "
                     "cartelas 75x20 deste evento, e o Validador não teria cartela alguma a validar.")) &&
                     text.endsWith(QStringLiteral("Nenhum arquivo foi gravado.")),
                 qPrintable(text));
        QCOMPARE(QFileInfo::exists(f.target()), earlier);
        QMap<QString, QByteArray> after;
        for (const QString& name : f.listing())
            after.insert(name, bytesOf(f.target(name)));
        QCOMPARE(after, before);
        for (const QString& name : {QStringLiteral("configValid.sys"), QStringLiteral("TabVendedor.dat")})
            QVERIFY2(!QFile::exists(QDir(f.programFolder()).filePath(name)), qPrintable(name));
    }

    // The drive refuses the note of another bank in configBase.ini: the transfer stops before
    // anything else is written, so the earlier bank's settings stay with its note, and its
    // validations never go on under the settings of the other bank.
    void refusedBankNoteKeepsTheEarlierSettings()
    {
        namespace v = ::exchangefiles::validations;
        Folders f;
        f.transfer(20, 500).run(f.drive(), Kind::ProgramOnly);
        (void)v::noteBegunUnder(f.target(), *v::readTransfer(f.target()));
        put(f.target(QStringLiteral("CartelasValidas.dat")), records({"11", "22"}));
        const QByteArray settings = bytesOf(f.target(QStringLiteral("configValid.sys")));
        const v::TransferSettings earlier = *v::readTransfer(f.target());
        generation::bankmark::renew(f.eventFolder(), *common::CardModel::find(20),
                                    generation::bankmark::Reason::NewEvent);
        class NoteRefused : public testsupport::DriveCallRecorder
        {
        public:
            int rename(const QString& from, const QString& to) override
            {
                if (QFileInfo(to).fileName() == QLatin1String("configBase.ini"))
                    return EIO;
                return DriveCallRecorder::rename(from, to);
            }
        };
        QString text;
        {
            NoteRefused refusing;
            text = refusal([&] { f.transfer(20, 800).run(f.drive(), Kind::ProgramOnly); });
        }
        QVERIFY2(
            text.contains(QStringLiteral("Não foi possível gravar %1")
                              .arg(QDir::toNativeSeparators(f.target(QStringLiteral("configBase.ini"))))),
            qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("Não foram gravados, e continuam como estavam: %1, configValid.sys.")
                              .arg(ValidatorTransfer::programName())),
            qPrintable(text));
        QCOMPARE(bytesOf(f.target(QStringLiteral("configValid.sys"))), settings);
        QCOMPARE(*v::readTransfer(f.target()), earlier);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("folder"); // "drive", "none", "missing"
        QTest::addColumn<QString>("start");
        QTest::newRow("no kind") << int(Kind::None) << "drive"
                                 << "Favor informar o TIPO a transferir!";
        QTest::newRow("no folder") << int(Kind::ProgramOnly) << "none"
                                   << "Unidade não foi informada";
        QTest::newRow("no such drive") << int(Kind::ProgramOnly) << "missing"
                                       << "Não foi possível localizar um Pen-drive ou Unidade de HD externo";
    }
    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, folder);
        QFETCH(QString, start);
        Folders f;
        const QString chosen = folder == QStringLiteral("drive")  ? f.drive()
                               : folder == QStringLiteral("none") ? QString()
                                                                  : f.drive() + QStringLiteral("/nada");
        const QString text = refusal([&] { f.transfer().run(chosen, Kind(kind)); });
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY(!QFileInfo::exists(f.target()));
    }

    void missingProgramIsNamed()
    {
        Folders f;
        QFile::remove(f.programFile());
        const QString text = refusal([&] { f.transfer().run(f.drive(), Kind::ProgramOnly); });
        QVERIFY2(text.contains(ValidatorTransfer::programName()), qPrintable(text));
    }

    // A drive that refuses writes: a clear refusal and no success.
    void readOnlyTargetIsRefused()
    {
        Folders f;
        testsupport::ReadOnlyFolder readOnly(f.drive());
        if (!readOnly.ok())
            QSKIP("no read-only folder can be made here");
        const QString text = refusal([&] { f.transfer().run(f.drive(), Kind::ProgramOnly); });
        QVERIFY2(text.startsWith(QStringLiteral("Não foi possível criar a pasta ValtremoniaValid")),
                 qPrintable(text));
    }

    // An existing validator folder that cannot be written: the first file refused (the note
    // of the transfer's bank in configBase.ini) is named, with the reason in the program's
    // words (a protected drive for the superuser's read-only mount, a folder without
    // permission for another user), and the transfer stops there, naming what was left as it
    // was.
    void failedCopiesAreNamed()
    {
        Folders f;
        QDir().mkpath(f.target());
        testsupport::ReadOnlyFolder readOnly(f.target());
        if (!readOnly.ok())
            QSKIP("no read-only folder can be made here");
        const QString text = refusal([&] { f.transfer().run(f.drive(), Kind::ProgramOnly); });
        QVERIFY2(text.startsWith(QStringLiteral("A transferência do Validador não foi concluída.")),
                 qPrintable(text));
        const QString why = ::geteuid() == 0
                                ? QStringLiteral("a unidade está protegida contra gravação")
                                : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
        QVERIFY2(text.contains(
                     QStringLiteral("Não foi possível gravar %1: %2")
                         .arg(QDir::toNativeSeparators(f.target(QStringLiteral("configBase.ini"))), why)),
                 qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("Não foram gravados, e continuam como estavam: %1, configValid.sys.")
                              .arg(ValidatorTransfer::programName())),
            qPrintable(text));
    }

    // The program's copy is refused on a drive that takes the other files: the transfer stops
    // there, so the earlier program is never paired with the settings of this transfer; the
    // box names the refusal and what was left as it was, and tells no space advice for a
    // drive that was not full.
    void refusedProgramKeepsTheEarlierSettings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("left");
        QTest::newRow("program only") << int(Kind::ProgramOnly) << QStringLiteral("configValid.sys");
        QTest::newRow("program and sellers")
            << int(Kind::ProgramAndSellers)
            << QStringLiteral("%1, configValid.sys").arg(::exchangefiles::kSellersFileName);
    }
    void refusedProgramKeepsTheEarlierSettings()
    {
        QFETCH(int, kind);
        QFETCH(QString, left);
        Folders f;
        f.addSeller(7, QStringLiteral("Ana"));
        f.transfer(25, 1500).run(f.drive(), Kind(kind));
        const QByteArray settings = bytesOf(f.target(QStringLiteral("configValid.sys")));
        QVERIFY(!settings.isEmpty());
        {
            QFile program(f.programFile());
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("#!/bin/sh\necho validador novo\n");
        }
        // The drive refuses the program's copy alone, with its I/O error.
        class ProgramRefused : public testsupport::DriveCallRecorder
        {
        public:
            int rename(const QString& from, const QString& to) override
            {
                if (QFileInfo(to).fileName() == ValidatorTransfer::programName())
                    return EIO;
                return DriveCallRecorder::rename(from, to);
            }
        };
        QString text;
        {
            ProgramRefused refusing;
            text = refusal([&] { f.transfer(20, 900).run(f.drive(), Kind(kind)); });
        }
        QVERIFY2(text.startsWith(QStringLiteral("A transferência do Validador não foi concluída.")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("a unidade acusou um erro de gravação")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Não foram gravados, e continuam como estavam: %1.").arg(left)),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("espaço")), qPrintable(text));
        QCOMPARE(bytesOf(f.target(QStringLiteral("configValid.sys"))), settings);
        QCOMPARE(bytesOf(f.target(ValidatorTransfer::programName())), kProgramBytes);
    }

    void refusedStepsAreToldTruly_data()
    {
        using Step = testsupport::RefusingDriveCalls::Step;
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("refused"); // the first file refused
        QTest::addColumn<QString>("why");
        const QString driveError = QStringLiteral(
            "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");
        // The note of the transfer's bank is the first file written there.
        QTest::newRow("a file's sync") << int(Step::TemporarySync) << "configBase.ini" << driveError;
        QTest::newRow("a copy's read-back sync")
            << int(Step::ReadBackSync) << ValidatorTransfer::programName() << driveError;
        QTest::newRow("a file's rename") << int(Step::Rename) << "configBase.ini" << driveError;
        // Every file is in place: the transfer is done, with the drive's word missing.
        QTest::newRow("the folder's sync") << int(Step::FolderSync) << QString() << QString();
    }
    // A pulled pen drive refuses a step of each file with an I/O error: a refused sync or
    // rename is told as the drive's error, never as an unknown one or as a copy that differs
    // from its source, and the earlier copy stays; a refused folder sync after the rename
    // leaves every file written, told as not confirmed in one warning instead of the success.
    void refusedStepsAreToldTruly()
    {
        QFETCH(int, step);
        QFETCH(QString, refused);
        QFETCH(QString, why);
        Folders f;
        f.transfer().run(f.drive(), Kind::ProgramOnly);
        const QString program = f.target(ValidatorTransfer::programName());
        const QByteArray newer = QByteArray("#!/bin/sh\necho validador novo\n");
        {
            QFile file(f.programFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(newer);
        }
        QString text;
        ValidatorTransfer::Outcome outcome;
        {
            testsupport::RefusingDriveCalls pulled(testsupport::RefusingDriveCalls::Step(step), EIO,
                                                   f.target());
            text = refusal([&] { outcome = f.transfer().run(f.drive(), Kind::ProgramOnly); });
        }
        for (const char* words : {"Unknown error", "Erro desconhecido", "Input/output error", "não confere"})
            QVERIFY2(!text.contains(QLatin1String(words)) &&
                         !outcome.success.text.contains(QLatin1String(words)),
                     qPrintable(text + outcome.success.text));
        if (why.isEmpty()) {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            QCOMPARE(int(outcome.success.kind), int(platform::messages::Kind::Warning));
            QCOMPARE(outcome.success.text,
                     QStringLiteral(
                         "A gravação de configBase.ini, %1, configValid.sys na pasta %2 foi feita, mas a "
                         "unidade de disco não confirmou que ela chegou ao disco. Verifique se a unidade "
                         "(disco ou pen drive) continua conectada e funcionando; se ela for retirada ou o "
                         "computador for desligado antes de a unidade gravar, a gravação pode se perder.")
                         .arg(ValidatorTransfer::programName(), QDir::toNativeSeparators(f.target())));
            QCOMPARE(bytesOf(program), newer);
        } else {
            const QString told =
                refused == ValidatorTransfer::programName()
                    ? QStringLiteral("%1: não foi possível gravar em %2 (não foi possível gravar %3: %4)")
                          .arg(refused, QDir::toNativeSeparators(f.target()),
                               QDir::toNativeSeparators(program), why)
                    : QStringLiteral("Não foi possível gravar %1: %2")
                          .arg(QDir::toNativeSeparators(f.target(refused)), why);
            QVERIFY2(text.contains(told), qPrintable(text));
            QCOMPARE(bytesOf(program), kProgramBytes);
        }
        QCOMPARE(f.listing(),
                 (QStringList{QStringLiteral("configBase.ini"), QStringLiteral("configValid.sys"),
                              ValidatorTransfer::programName()}));
    }

    // The pen drive fills up while the program is copied: the operator is told, in
    // Portuguese, to free space or use another pen drive; the folder of the earlier transfer
    // is left as it was, with no partial copy beside it; with space freed, the same transfer
    // goes through.
    void fullDriveKeepsTheEarlierFolder()
    {
        Folders f;
        f.transfer().run(f.drive(), Kind::ProgramOnly);
        const QStringList before = f.listing();
        const auto bytesOf = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QString copied = f.target(ValidatorTransfer::programName());
        QCOMPARE(bytesOf(copied), kProgramBytes);
        const QByteArray larger =
            QByteArray("#!/bin/sh\n") + QByteArray(64 * 1024, '#') + "\necho validador\n";
        {
            QFile program(f.programFile());
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write(larger);
        }
        QString text;
        {
            testsupport::ProcessFileSizeLimit full(16 * 1024);
            QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
            text = refusal([&] { f.transfer().run(f.drive(), Kind::ProgramOnly); });
        }
        QVERIFY2(text.startsWith(QStringLiteral("A transferência do Validador não foi concluída.")),
                 qPrintable(text));
        QVERIFY2(text.contains(ValidatorTransfer::programName() + QStringLiteral(":")), qPrintable(text));
        // The size limit is no full drive: freeing space is not what helps.
        QVERIFY2(!text.contains(QStringLiteral("Libere espaço")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("too large")), qPrintable(text));
        // The system's reason for the copy cut short, in the program's words, with its file.
        QVERIFY2(text.contains(
                     QStringLiteral("não foi possível gravar %1 inteiro: o arquivo passou do tamanho máximo")
                         .arg(QDir::toNativeSeparators(copied))),
                 qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Unknown error")), qPrintable(text));
        QCOMPARE(f.listing(), before);
        QCOMPARE(bytesOf(copied), kProgramBytes);

        QVERIFY(f.transfer()
                    .run(f.drive(), Kind::ProgramOnly)
                    .success.text.startsWith(QStringLiteral("Dados gravados com Sucesso")));
        QCOMPARE(bytesOf(copied), larger);
        QCOMPARE(f.listing(), before);
    }

    // A pen drive with no room left as the transfer notes the bank beside the validator's
    // settings: the box tells what to do once, never the same advice twice.
    void fullDriveAdviceToldOnce()
    {
        Folders f;
        testsupport::SmallDrive pen(f.drive(), QStringLiteral("1m"));
        if (!pen.ok())
            QSKIP(qPrintable(pen.whyNot()));
        f.transfer().run(f.drive(), Kind::ProgramOnly);
        QVERIFY(pen.fill());
        const QString text = refusal([&] { f.transfer().run(f.drive(), Kind::ProgramOnly); });
        pen.free();
        QVERIFY2(text.startsWith(QStringLiteral("A transferência do Validador não foi concluída.")),
                 qPrintable(text));
        QVERIFY2(text.count(QStringLiteral("Libere espaço")) == 1, qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestValidatorTransfer)
#include "tst_validatortransfer.moc"
