#include <QProcess>
#include <QTest>
#include <csignal>

// The end of a session (logout, shutdown) while a handler's notice is up, the handler going
// on to open a window once the notice is answered: the program ends as the request asks.
class TestTermination : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void windowOpenedAfterTheEnd_data();
    void windowOpenedAfterTheEnd();
    void boxOfAnotherEventAtTheEnd_data();
    void boxOfAnotherEventAtTheEnd();
    void refusingWindowTriedOnOneChain();
};

namespace {

// What a worker printed once the session's end was asked, and on its error output.
struct Ending
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray after;
    QByteArray errors;
};

// Runs late_window_worker `mode` until its box is up, ends the session there, and waits for
// the program to end.
Ending endAtTheBox(const QString& mode)
{
    Ending e;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VALT_LATE_WINDOW_WORKER), {mode});
    if (!program.waitForStarted())
        return e;
    QByteArray said;
    while (!said.contains("waiting: ") && program.waitForReadyRead(30000))
        said += program.readAllStandardOutput();
    if (said.contains("waiting: "))
        ::kill(pid_t(program.processId()), SIGTERM);
    e.ended = program.waitForFinished(30000);
    said += program.readAllStandardOutput();
    e.errors = program.readAllStandardError();
    e.after = said.contains("waiting: ") ? said.mid(said.indexOf("waiting: ")) : "<no box>\n" + said;
    if (!e.ended) {
        program.kill();
        program.waitForFinished();
    }
    e.status = program.exitStatus();
    e.code = program.exitCode();
    return e;
}

} // namespace

void TestTermination::windowOpenedAfterTheEnd_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QByteArray>("answer"); // printed by a question asked after the end
    QTest::addColumn<bool>("stops");        // the handler goes no further than its box
    QTest::newRow("modal window") << "exec" << QByteArray() << false;
    QTest::newRow("window left open") << "show" << QByteArray() << false;
    // No one is there to answer: the question takes the answer of a box closed without a
    // choice, never the "Sim" that would go on to delete.
    QTest::newRow("question") << "question" << QByteArray("\nanswer: Não\n") << false;
    // The same handler run as the windows run theirs (platform::guarded): the end that closed
    // its notice stops it there; it neither asks its question nor opens its window.
    QTest::newRow("handler of a window") << "guarded" << QByteArray() << true;
    // So does a question, or a one-line question, that the end closed: no answer is taken
    // from it.
    QTest::newRow("handler of a window, its question") << "guarded-question" << QByteArray() << true;
    QTest::newRow("handler of a window, its one-line question") << "guarded-text" << QByteArray() << true;
    // A handler that runs another handler's work (as a window calls another's handler): the
    // inner work stops, and so does the one that runs it, in the same event.
    QTest::newRow("handler run inside a handler") << "inner" << QByteArray() << true;
}

// The closing of the windows answers the notice and closes the main window; the window the
// handler then opens never goes on the screen nor runs its show steps, and the program ends
// normally instead of living on with that window alone.
void TestTermination::windowOpenedAfterTheEnd()
{
    QFETCH(QString, opening);
    QFETCH(QByteArray, answer);
    QFETCH(bool, stops);
    const Ending e = endAtTheBox(opening);
    const QByteArray after = e.after + e.errors.right(300);
    QVERIFY2(e.after.startsWith("waiting: Aviso antes da janela"), after.constData());
    QVERIFY2(e.ended, after.constData());
    QVERIFY2(e.status == QProcess::NormalExit && e.code == 0,
             (QByteArray(e.status == QProcess::NormalExit ? "exit " : "crash, exit ") +
              QByteArray::number(e.code) + "\n" + after)
                 .constData());
    QVERIFY2(!e.after.contains("\nwindow: ") && !e.after.contains("\nran: "), after.constData());
    if (stops)
        QVERIFY2(!e.after.contains("\nanswer: "), after.constData());
    if (!answer.isEmpty())
        QVERIFY2(e.after.contains(answer), after.constData());
}

void TestTermination::boxOfAnotherEventAtTheEnd_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArrayList>("inOrder"); // lines printed after the end, in this order
    // The window's close was asked by the window manager, an event of its own under the
    // handler that opened the window: its question returns to the close, which keeps the
    // window; the close is tried again and the window gives way. The main window closes only
    // then: a close under way is never overtaken by the closing of the windows under it.
    QTest::newRow("a window's close question")
        << "close" << QByteArray("Deseja fechar a janela?")
        << QByteArrayList{"\nclosed: Janela depois\n", "\nclosed: Janela principal\n"};
    // Here ten more windows are left open beside it: each closes before the main window.
    QTest::newRow("a window left open, its close question")
        << "close-shown" << QByteArray("Deseja fechar a janela?")
        << QByteArrayList{"\nclosed: Janela depois\n", "\nclosed: Janela principal\n"};
    // A destructor's guarded work in the handler's own event: the box stops that work, and
    // the unwinding ends in the destructor; the handler that freed the object goes on.
    QTest::newRow("a destructor's guarded work")
        << "destructor" << QByteArray("Aviso do destrutor") << QByteArrayList{"\nfreed: FreedWithWork\n"};
}

// The end of a session while a box is up that no handler's work waits on directly: the program
// ends normally, and nothing unwinds across the event that showed the box (Qt would say "Qt
// has caught an exception thrown from an event handler" and end the program).
void TestTermination::boxOfAnotherEventAtTheEnd()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, box);
    QFETCH(QByteArrayList, inOrder);
    const Ending e = endAtTheBox(mode);
    const QByteArray after = e.after + e.errors.right(600);
    QVERIFY2(e.after.startsWith("waiting: " + box), after.constData());
    QVERIFY2(e.ended, after.constData());
    QVERIFY2(e.status == QProcess::NormalExit && e.code == 0,
             (QByteArray(e.status == QProcess::NormalExit ? "exit " : "crash, exit ") +
              QByteArray::number(e.code) + "\n" + after)
                 .constData());
    QVERIFY2(!e.errors.contains("Qt has caught an exception"), after.constData());
    qsizetype at = 0;
    for (const QByteArray& line : inOrder) {
        at = e.after.indexOf(line, at);
        QVERIFY2(at >= 0, (line + " missing or out of order in:\n" + after).constData());
    }
    // The main window is the last to close: its closing puts the tables at rest.
    if (const qsizetype main = e.after.indexOf("\nclosed: Janela principal\n"); main >= 0)
        QVERIFY2(!e.after.mid(main + 1).contains("\nclosed: "),
                 ("a window closed after the main window:\n" + after).constData());
}

// A window that keeps refusing its close for two seconds (it waits for a run that stops on its
// own) while two more requests come (a logout asks more than once): the closing is tried
// again at one pace, on one chain of tries whatever the number of requests, each later
// request trying once at once; the refusal's text reaches the log once; the program ends
// normally once the window gives way.
void TestTermination::refusingWindowTriedOnOneChain()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VALT_REFUSING_WINDOW_WORKER), {});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    while (!said.contains("waiting: ") && program.waitForReadyRead(30000))
        said += program.readAllStandardOutput();
    QVERIFY2(said.contains("waiting: refusing"), said.constData());
    ::kill(pid_t(program.processId()), SIGTERM);
    program.waitForFinished(500);
    ::kill(pid_t(program.processId()), SIGHUP);
    program.waitForFinished(500);
    ::kill(pid_t(program.processId()), SIGINT);
    const bool ended = program.waitForFinished(30000);
    said += program.readAllStandardOutput();
    const QByteArray errors = program.readAllStandardError();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, said.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(errors.count("Aguarde o fim da geração para fechar esta janela."), 1);
    // The chain tries every 100 ms; only the two later requests' own tries may come closer
    // to another try.
    QList<int> tries;
    for (const QByteArray& line : said.split('\n'))
        if (line.startsWith("try: "))
            tries << line.mid(5).toInt();
    QVERIFY2(tries.size() > 3, said.constData());
    int close = 0;
    for (qsizetype i = 1; i < tries.size(); ++i)
        if (tries.at(i) - tries.at(i - 1) < 50)
            ++close;
    QVERIFY2(close <= 2, said.constData());
}

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"
