/*
 * Tests the validator's batch control: how load reads configBase.ini into a switch, a limit, a
 * processed count and a status/button pair, how save writes them back, and how the button, the
 * limit field and a removed card move it between states. init gives each test function a fresh
 * temporary folder, so the settings file is missing unless writeIni makes it. Most tests skip the
 * file. They build a BatchControl straight in a named state with state(), drive it, and compare
 * statusText() and buttonText() joined by "/".
 */
#include "common/ansi.h"
#include "validator/batchcontrol.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using validator::BatchControl;
using Message = platform::messages::Message;

// The batch control of the validator: its settings file, the load rules and the moves
// between its states.
class TestBatchControl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void newFileGetsItsDefaults();
    void loadRules_data();
    void loadRules();
    void saveWritesWhatWasLoaded();
    void notLoadedSavesNothing();
    void button_data();
    void button();
    void openingFailureChangesNothing();
    void limitField_data();
    void limitField();
    void removal_data();
    void removal();

private:
    void writeIni(const QString& text);
    QString iniPath() const { return m_dir->filePath(QStringLiteral("configBase.ini")); }
    QString iniText() const;
    static BatchControl state(const QString& status, int limit, int processed, bool switchOn = true);
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A new folder before each test function, so no test sees another's configBase.ini.
void TestBatchControl::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

// The text goes through common::toAnsi, the same single-byte encoding iniText reads back with
// fromAnsi. Line endings are written exactly as given, which lets loadRules compare the file byte
// for byte after load.
void TestBatchControl::writeIni(const QString& text)
{
    QFile f(iniPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(common::toAnsi(text));
}

// An unopenable or missing file gives an empty string rather than a failure.
QString TestBatchControl::iniText() const
{
    QFile f(iniPath());
    return f.open(QIODevice::ReadOnly) ? common::fromAnsi(f.readAll()) : QString();
}

// Builds a BatchControl in a state without any file. The status and button come from a
// "status/button" key spelled as statusText() and buttonText() print them. A key not in the map
// gives QMap::value's default-constructed pair.
BatchControl TestBatchControl::state(const QString& status, int limit, int processed, bool switchOn)
{
    BatchControl b;
    b.switchOn = switchOn;
    b.limit = limit;
    b.processed = processed;
    // "Indefinido/Abrir Lote" is the state a limit set back to zero leaves (see the "back to zero"
    // row of limitField).
    const QMap<QString, std::pair<BatchControl::Status, BatchControl::Button>> states = {
        {"Indefinido/Definir", {BatchControl::Status::Indefinido, BatchControl::Button::Definir}},
        {"Indefinido/Abrir Lote", {BatchControl::Status::Indefinido, BatchControl::Button::AbrirLote}},
        {"Fechado/Abrir Lote", {BatchControl::Status::Fechado, BatchControl::Button::AbrirLote}},
        {"Aberto/Fechar Lote", {BatchControl::Status::Aberto, BatchControl::Button::FecharLote}},
        {"Concluído/Fechar Lote", {BatchControl::Status::Concluido, BatchControl::Button::FecharLote}}};
    b.status = states.value(status).first;
    b.button = states.value(status).second;
    return b;
}

// With no configBase.ini in the fresh folder, load returns -1 and writes a defaults file itself,
// with CRLF endings: TIPOVALID=-1, LIMITE=0 and TOTAL_PROCESSADO=0, and no USAR_LOTE key.
void TestBatchControl::newFileGetsItsDefaults()
{
    BatchControl b;
    QCOMPARE(b.load(iniPath()), -1);
    QCOMPARE(b.statusText(), QStringLiteral("Indefinido"));
    QCOMPARE(b.buttonText(), QStringLiteral("Definir"));
    QCOMPARE(iniText(), QStringLiteral("[BASEFIXA]\r\nTIPOVALID=-1\r\n\r\n[CONTROLE_LOTE]\r\nLIMITE=0\r\n"
                                       "TOTAL_PROCESSADO=0\r\n"));
}

// chance is what load returns: the TIPOVALID of [BASEFIXA], or 0 where that section is absent.
// With the switch off, LIMITE and TOTAL_PROCESSADO are both read as 0 and the state is Indefinido.
// A limit of 0 is also Indefinido. A limit with 0 processed is Fechado, 3 of 50 is Aberto and 50
// of 50 is Concluído. "20.0" reads as 20, and section and key names match in any case.
void TestBatchControl::loadRules_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("chance");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<QString>("state"); // status/button
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("processed");
    QTest::newRow("switch off keeps the counters out")
        << "[BASEFIXA]\nTIPOVALID=2\n[CONTROLE_LOTE]\nUSAR_LOTE=N\n"
           "LIMITE=50\nTOTAL_PROCESSADO=3\n"
        << 2 << false << "Indefinido/Definir" << 0 << 0;
    QTest::newRow("limit, nothing processed")
        << "[CONTROLE_LOTE]\nUSAR_LOTE=S\nLIMITE=50\nTOTAL_PROCESSADO=0\n"
        << 0 << true << "Fechado/Abrir Lote" << 50 << 0;
    QTest::newRow("limit, some processed") << "[CONTROLE_LOTE]\nUSAR_LOTE=S\nLIMITE=50\nTOTAL_PROCESSADO=3\n"
                                           << 0 << true << "Aberto/Fechar Lote" << 50 << 3;
    QTest::newRow("no limit") << "[BASEFIXA]\nTIPOVALID=1\n[CONTROLE_LOTE]\nUSAR_LOTE=S\nLIMITE=0\n"
                              << 1 << true << "Indefinido/Definir" << 0 << 0;
    QTest::newRow("count equal to the limit overrides open")
        << "[CONTROLE_LOTE]\nUSAR_LOTE=S\nLIMITE=50\nTOTAL_PROCESSADO=50\n"
        << 0 << true << "Concluído/Fechar Lote" << 50 << 50;
    QTest::newRow("limit written as a float")
        << "[CONTROLE_LOTE]\nUSAR_LOTE=S\nLIMITE=20.0\nTOTAL_PROCESSADO=20\n"
        << 0 << true << "Concluído/Fechar Lote" << 20 << 20;
    QTest::newRow("section and key in other case")
        << "[controle_lote]\nusar_lote=S\nlimite=5\ntotal_processado=1\n"
        << 0 << true << "Aberto/Fechar Lote" << 5 << 1;
}

void TestBatchControl::loadRules()
{
    QFETCH(QString, ini);
    QFETCH(int, chance);
    QFETCH(bool, switchOn);
    QFETCH(QString, state);
    QFETCH(int, limit);
    QFETCH(int, processed);
    writeIni(ini);
    BatchControl b;
    QCOMPARE(b.load(iniPath()), chance);
    QCOMPARE(b.switchOn, switchOn);
    QCOMPARE(b.statusText() + QLatin1Char('/') + b.buttonText(), state);
    QCOMPARE(b.limit, limit);
    QCOMPARE(b.processed, processed);
    // The rows use LF endings and leave out keys the defaults file has, so this equality shows
    // that load leaves an existing file untouched.
    QCOMPARE(iniText(), ini); // reading changes nothing
}

// save rewrites in place only the values it holds: TIPOVALID takes the chance passed (0 becomes 2)
// and TOTAL_PROCESSADO takes the count after countCard (3 + 1 = 4). The unknown ARQ_GRAV key, the
// key order and the CRLF endings stay.
void TestBatchControl::saveWritesWhatWasLoaded()
{
    writeIni(QStringLiteral("[BASEFIXA]\r\nTIPOVALID=0\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=50\r\n"
                            "TOTAL_PROCESSADO=3\r\nARQ_GRAV=L01\r\n"));
    BatchControl b;
    b.load(iniPath());
    b.countCard();
    QVERIFY(!b.save(iniPath(), 2).unconfirmed());
    QCOMPARE(iniText(),
             QStringLiteral("[BASEFIXA]\r\nTIPOVALID=2\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=50\r\n"
                            "TOTAL_PROCESSADO=4\r\nARQ_GRAV=L01\r\n"));
    // With the switch off, only USAR_LOTE turns to N. LIMITE=50 and TOTAL_PROCESSADO=4 stay
    // written, so they are still in the file for a later load with the switch on.
    b.switchOn = false;
    QVERIFY(!b.save(iniPath(), 2).unconfirmed());
    QCOMPARE(iniText(),
             QStringLiteral("[BASEFIXA]\r\nTIPOVALID=2\r\n[CONTROLE_LOTE]\r\nUSAR_LOTE=N\r\nLIMITE=50\r\n"
                            "TOTAL_PROCESSADO=4\r\nARQ_GRAV=L01\r\n"));
}

// A BatchControl that never loaded holds no values read from the file, and save must not put them
// over it: the 50-of-50 batch stays as it was, and the result is still not reported as
// unconfirmed.
void TestBatchControl::notLoadedSavesNothing()
{
    const QString before =
        QStringLiteral("[CONTROLE_LOTE]\r\nUSAR_LOTE=S\r\nLIMITE=50\r\nTOTAL_PROCESSADO=50\r\n");
    writeIni(before);
    BatchControl b; // a start stopped before the settings were read
    QVERIFY(!b.save(iniPath(), 0).unconfirmed());
    QCOMPARE(iniText(), before);
}

// answers are used in order, one for each question the button asks. With a limit of 0 nothing is
// asked and only the limit message shows. Opening asks a question before it opens. When exported
// is false, a question about the missing export comes first, so "confirmed" needs two yeses and a
// no to the first stops there. Only opening runs the store move; closing tells the user to export
// first.
void TestBatchControl::button_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("processed");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("lastMessage");
    QTest::newRow("no limit") << "Indefinido/Definir" << 0 << 0 << false << QList<bool>{}
                              << "Indefinido/Definir" << false << "Informe antes, o LIMITE";
    QTest::newRow("limit set to zero") << "Indefinido/Abrir Lote" << 0 << 0 << false << QList<bool>{}
                                       << "Indefinido/Abrir Lote" << false << "Informe antes, o LIMITE";
    QTest::newRow("open after an export")
        << "Fechado/Abrir Lote" << 10 << 0 << true << QList<bool>{true} << "Aberto/Fechar Lote" << true
        << "Lote Aberto com Sucesso. Pode iniciar as Validações!";
    QTest::newRow("open without export, confirmed")
        << "Fechado/Abrir Lote" << 10 << 0 << false << QList<bool>{true, true} << "Aberto/Fechar Lote" << true
        << "Lote Aberto com Sucesso. Pode iniciar as Validações!";
    QTest::newRow("open without export, refused")
        << "Fechado/Abrir Lote" << 10 << 0 << false << QList<bool>{false} << "Fechado/Abrir Lote" << false
        << "Parece que Não foi feito uma EXPORTAÇÃO desse Lote ou você fechou "
           "o Programa e está tentando Abrir um Novo Lote direto. Confirmar a "
           "abertura?";
    QTest::newRow("open, second question refused")
        << "Fechado/Abrir Lote" << 10 << 0 << true << QList<bool>{false} << "Fechado/Abrir Lote" << false
        << "Processo Cancelado!";
    QTest::newRow("close an open batch")
        << "Aberto/Fechar Lote" << 10 << 4 << true << QList<bool>{true} << "Fechado/Abrir Lote" << false
        << "LOTE FECHADO. Exporte as Cartelas Validadas desse Lote, antes de abrir "
           "um Novo Lote.";
    QTest::newRow("close refused") << "Aberto/Fechar Lote" << 10 << 4 << true << QList<bool>{false}
                                   << "Aberto/Fechar Lote" << false << "Deseja Fechar esse Lote?";
    QTest::newRow("close a complete batch")
        << "Concluído/Fechar Lote" << 10 << 10 << false << QList<bool>{true} << "Fechado/Abrir Lote" << false
        << "LOTE FECHADO. Exporte as Cartelas Validadas desse Lote, antes de "
           "abrir um Novo Lote.";
}

void TestBatchControl::button()
{
    QFETCH(QString, from);
    QFETCH(int, limit);
    QFETCH(int, processed);
    QFETCH(bool, exported);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, to);
    QFETCH(bool, moved);
    QFETCH(QString, lastMessage);
    BatchControl b = state(from, limit, processed);
    b.exported = exported;
    QStringList shown;
    bool storeMoved = false;
    // The first callback records each message and answers it. A question takes the next answer
    // from the row, or false once they run out, so an unexpected extra question counts as refused.
    // Other messages return true. The second callback stands for moving the validations store and
    // only records that it ran.
    b.pressButton(
        [&](const Message& m) {
            shown << m.text;
            if (m.kind == platform::messages::Kind::Question)
                return answers.isEmpty() ? false : answers.takeFirst();
            return true;
        },
        [&] { storeMoved = true; });
    QCOMPARE(b.statusText() + QLatin1Char('/') + b.buttonText(), to);
    QCOMPARE(storeMoved, moved);
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last(), lastMessage);
    // Any move between states leaves the batch clean: processed back to 0 and the export flag
    // cleared. For example, closing at 4 of 10 leaves 0.
    if (to != from) {
        QCOMPARE(b.processed, 0);
        QVERIFY(!b.exported);
    }
}

// The store move throws after the opening question was answered yes. The exception reaches the
// caller, and the batch keeps its Fechado status and its export flag, as before the press.
void TestBatchControl::openingFailureChangesNothing()
{
    BatchControl b = state(QStringLiteral("Fechado/Abrir Lote"), 10, 0);
    b.exported = true;
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        b.pressButton([](const Message&) { return true; }, [] { throw std::runtime_error("disco cheio"); }));
    QCOMPARE(b.statusText(), QStringLiteral("Fechado"));
    QVERIFY(b.exported);
}

// While the batch is open, a typed limit may not go below the processed count: 4 under 5 is
// refused and the limit stays 20. Otherwise the new limit sets the state. 20 from nothing gives a
// closed batch ready to open, and 0 goes back to Indefinido keeping the "Abrir Lote" button. 5
// equal to the count completes the batch, and 8 above a completed 5 reopens it.
void TestBatchControl::limitField_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("processed");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("limitAfter");
    QTest::addColumn<bool>("refused");
    QTest::newRow("first limit") << "Indefinido/Definir" << 0 << 0 << 20 << "Fechado/Abrir Lote" << 20
                                 << false;
    QTest::newRow("back to zero") << "Fechado/Abrir Lote" << 20 << 0 << 0 << "Indefinido/Abrir Lote" << 0
                                  << false;
    QTest::newRow("open batch, below its count")
        << "Aberto/Fechar Lote" << 20 << 5 << 4 << "Aberto/Fechar Lote" << 20 << true;
    QTest::newRow("open batch, raised")
        << "Aberto/Fechar Lote" << 20 << 5 << 30 << "Aberto/Fechar Lote" << 30 << false;
    QTest::newRow("open batch, down to its count")
        << "Aberto/Fechar Lote" << 20 << 5 << 5 << "Concluído/Fechar Lote" << 5 << false;
    QTest::newRow("complete batch, raised")
        << "Concluído/Fechar Lote" << 5 << 5 << 8 << "Aberto/Fechar Lote" << 8 << false;
}

void TestBatchControl::limitField()
{
    QFETCH(QString, from);
    QFETCH(int, limit);
    QFETCH(int, processed);
    QFETCH(int, typed);
    QFETCH(QString, to);
    QFETCH(int, limitAfter);
    QFETCH(bool, refused);
    BatchControl b = state(from, limit, processed);
    // limitEntered is called before limitLeft, which checks the typed value and returns the
    // refusal message or nothing.
    b.limitEntered();
    const auto error = b.limitLeft(typed);
    QCOMPARE(error.has_value(), refused);
    if (error)
        QCOMPARE(error->text,
                 QStringLiteral("Seu LOTE está aberto e você não pode alterar para um Valor Inferior ao "
                                "Total de Processados até o momento. Feche o Lote ou ponha um Valor "
                                "Superior"));
    QCOMPARE(b.statusText() + QLatin1Char('/') + b.buttonText(), to);
    QCOMPARE(b.limit, limitAfter);
}

// uncountCard takes one off the count only with the switch on. A complete batch at 10 of 10 drops
// to 9 and becomes Aberto again, and an open 4 becomes 3. A closed batch at 0 stays at 0, and a
// switched-off batch keeps its 4.
void TestBatchControl::removal_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<int>("processed");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("processedAfter");
    QTest::newRow("complete batch reopens")
        << "Concluído/Fechar Lote" << true << 10 << "Aberto/Fechar Lote" << 9;
    QTest::newRow("open batch") << "Aberto/Fechar Lote" << true << 4 << "Aberto/Fechar Lote" << 3;
    QTest::newRow("closed batch") << "Fechado/Abrir Lote" << true << 0 << "Fechado/Abrir Lote" << 0;
    QTest::newRow("switch off") << "Aberto/Fechar Lote" << false << 4 << "Aberto/Fechar Lote" << 4;
}

void TestBatchControl::removal()
{
    QFETCH(QString, from);
    QFETCH(bool, switchOn);
    QFETCH(int, processed);
    QFETCH(QString, to);
    QFETCH(int, processedAfter);
    BatchControl b = state(from, 10, processed, switchOn);
    b.uncountCard();
    QCOMPARE(b.statusText() + QLatin1Char('/') + b.buttonText(), to);
    QCOMPARE(b.processed, processedAfter);
}

QTEST_APPLESS_MAIN(TestBatchControl)
#include "tst_batchcontrol.moc"
