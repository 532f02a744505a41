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
    void refusingWindowTriedOnOneChain();
};

void TestTermination::windowOpenedAfterTheEnd_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QByteArray>("answer"); // printed by a question asked after the end
    QTest::newRow("modal window") << "exec" << QByteArray();
    QTest::newRow("window left open") << "show" << QByteArray();
    // No one is there to answer: the question takes the answer of a box closed without a
    // choice, never the "Sim" that would go on to delete.
    QTest::newRow("question") << "question" << QByteArray("\nanswer: Não\n");
    // The same handler run as the windows run theirs (platform::guarded): the end that closed
    // its notice stops it there; it neither asks its question nor opens its window.
    QTest::newRow("handler of a window") << "guarded" << QByteArray();
}

// The closing of the windows answers the notice and closes the main window; the window the
// handler then opens never goes on the screen nor runs its show steps, and the program ends
// normally instead of living on with that window alone.
void TestTermination::windowOpenedAfterTheEnd()
{
    QFETCH(QString, opening);
    QFETCH(QByteArray, answer);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VALT_LATE_WINDOW_WORKER), {opening});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    while (!said.contains("waiting: ") && program.waitForReadyRead(30000))
        said += program.readAllStandardOutput();
    QVERIFY2(said.contains("waiting: Aviso antes da janela"), said.constData());
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(30000);
    said += program.readAllStandardOutput();
    const QByteArray after = said.mid(said.indexOf("waiting: "));
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, after.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!after.contains("\nwindow: ") && !after.contains("\nran: "), after.constData());
    if (opening == QLatin1String("guarded"))
        QVERIFY2(!after.contains("\nanswer: "), after.constData());
    if (!answer.isEmpty())
        QVERIFY2(after.contains(answer), after.constData());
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
