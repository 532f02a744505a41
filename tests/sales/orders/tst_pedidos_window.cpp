// The validation window's messaging side as the organiser uses it: an order pasted from the
// messaging service validates its card with the buyer's data, a sold card offers the unsold
// cards of its block, and validated cards are handed over to be sent as images.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/table.h"
#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "platform/writeoutcome.h"
#include "readonlyfolder.h"
#include "sales/orders/orderlabels.h"
#include "sales/validation/soldcardsmodel.h"
#include "sales/validation/unt_validar.h"

#include <QClipboard>
#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <cerrno>
#include <optional>

using sales::validation::TForm_validar;

namespace {

const QString kOrder =
    QStringLiteral("Desejo Comprar...\n *Cartela:* 0012\n *Nome:* ANA MARIA D'ÁVILA\n *End.:* RUA "
                   "DAS FLORES, 10\n *Cidade:* SÃO PAULO/SP\n *Fone:* (11) 98765-4321\n *Bloco "
                   "Cart:* 1 ao 20");

// An event of 60 cards of 75x20, the first `prepared` in the event, three sellers.
class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    explicit Event(int prepared = 50)
    {
        useModel(20);
        store(QStringLiteral("TITULO"), QStringLiteral("BINGO DA FESTA"));
        store(QStringLiteral("Valor"), 5.0);
        store(QStringLiteral("Situacao"), QStringLiteral("Bingo Ativo"));
        QSqlDatabase c = form.tabcart->connection();
        QSqlQuery(c).exec(QStringLiteral("BEGIN"));
        QSqlQuery q(c);
        QStringList columns;
        for (int s = 1; s <= 20; ++s)
            columns << common::CardModel::slotField(s, 1);
        q.prepare(QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab, Cod_barra, %2) VALUES (?, ?, ?%3)")
                      .arg(form.tabcart->sqlName(), columns.join(','), QString(", ?").repeated(20)));
        for (int n = 1; n <= 60; ++n) {
            q.addBindValue(n);
            q.addBindValue(n <= prepared ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
            q.addBindValue(common::cardtable::codBarra(n));
            // Column by column, ascending: 1-15, 16-30 ... with the card's own offset.
            for (int s = 0; s < 20; ++s)
                q.addBindValue((s / 4) * 15 + (s % 4) + 1 + n % 11);
            q.exec();
        }
        QSqlQuery(c).exec(QStringLiteral("COMMIT"));
        form.tab_vend->open();
        form.tab_vend->exec(
            QStringLiteral("INSERT INTO cadVendedor (Codvend, Nome, Cidade) VALUES (7, ?, ''), (8, ?, ''), "
                           "(9, ?, '')"),
            {QStringLiteral("MARIA APARECIDA DOS SANTOS SILVA"), QStringLiteral("JOÃO D'ÁVILA"),
             QStringLiteral("PEDRO")});
    }

    QVariant card(int n, const QString& column)
    {
        QSqlQuery q = form.tabcart->exec(
            QStringLiteral("SELECT \"%1\" FROM %2 WHERE Cartela = ?").arg(column, form.tabcart->sqlName()),
            {n});
        return q.next() ? q.value(0) : QVariant();
    }
    void sell(int n, const QString& buyer = QStringLiteral(""), const QString& sent = QStringLiteral(""))
    {
        form.tabcart->exec(
            QStringLiteral("UPDATE %1 SET Validado = 'Sim', Identifica = ?, Env_online = ? WHERE "
                           "Cartela = ?")
                .arg(form.tabcart->sqlName()),
            {buyer, sent, n});
    }
    int sold() { return form.tabcart->count(QStringLiteral("Validado = 'Sim'")); }
    QStringList texts() const { return recorder.texts(); }
};

// Records the card lists handed over for images, and the messaging flag at that moment.
class Sender
{
public:
    Sender()
    {
        TForm_validar::setCardImageSender([this](QWidget*, const QString& list) {
            lists << list;
            flags << shell::Form1->EnvioWhatsApp;
            if (fail)
                throw common::UserError(QStringLiteral("falha no preparo"));
        });
    }
    ~Sender() { TForm_validar::setCardImageSender({}); }
    QStringList lists;
    QList<int> flags;
    bool fail = false;
};

bool anyStartsWith(const QStringList& texts, const QString& start)
{
    for (const QString& t : texts)
        if (t.startsWith(start))
            return true;
    return false;
}

// The window open with the single chance chosen and the order panel up.
void openOrderPanel(TForm_validar& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.CMB_TIPO->setCurrentIndex(0);
    w.Image15->click();
    QVERIFY(w.Panel_validarW->isVisible());
}

void paste(TForm_validar& w, const QString& text)
{
    QApplication::clipboard()->setText(text);
    w.BTN_Colar->click();
}

} // namespace

class TestPedidosWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // The whole order or its lines from "Cartela:" on give the same sale, with or without a
    // seller; "Não Informar" writes no seller whatever the code field held.
    void orderValidatesItsCard_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("seller");
        QTest::addColumn<QString>("vendedor");
        QTest::newRow("whole order, seller 7") << kOrder << 1 << "007-MARIA APARECIDA DOS S";
        QTest::newRow("from Cartela:, CR LF, no seller")
            << QString(kOrder.mid(kOrder.indexOf('\n') + 1)).replace("\n", "\r\n") + "\r\n\r\n"
            << 0 << "";
        QTest::newRow("as the client shows it") << QString(kOrder).remove('*') << 2 << "008-JOÃO D'ÁVILA";
    }
    void orderValidatesItsCard()
    {
        QFETCH(QString, pasted);
        QFETCH(int, seller);
        QFETCH(QString, vendedor);
        Event ev;
        TForm_validar w;
        openOrderPanel(w);
        QCOMPARE(w.cmb_VendW->count(), 4);
        QCOMPARE(w.cmb_VendW->itemText(0), QStringLiteral("Não Informar"));
        w.ed_CodVend->setText(QStringLiteral("9"));
        paste(w, pasted);
        w.cmb_VendW->setCurrentIndex(seller);
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("pedido_colado")));
        w.BTN_ValidarDadosW->click();
        QCOMPARE(ev.sold(), 1);
        QCOMPARE(ev.card(12, "Validado").toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(12, "Identifica").toString(), QStringLiteral("ANA MARIA D'ÁVILA"));
        QCOMPARE(ev.card(12, "Endereco").toString(), QStringLiteral("RUA DAS FLORES, 10"));
        QCOMPARE(ev.card(12, "Cidade").toString(), QStringLiteral("SÃO PAULO/SP"));
        QCOMPARE(ev.card(12, "Fone").toString(), QStringLiteral("11987654321"));
        QCOMPARE(ev.card(12, "Valid_tipo").toString(), QStringLiteral("Unc"));
        QCOMPARE(ev.card(12, "Pago").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(ev.card(12, "Vendedor").toString(), vendedor);
        QVERIFY(w.RadioButton1->isChecked());
        QVERIFY(w.Rich_DadosW->toPlainText().isEmpty());
        QCOMPARE(w.LBL_ULTIMA_VALID->text(), QStringLiteral("0012"));
        QVERIFY(w.LBL_AvisoValidada_Zap->isVisible());
        for (int i = 0; i < 4; ++i)
            w.Timer2Timer();
        QVERIFY(!w.LBL_AvisoValidada_Zap->isVisible());
    }

    // A buyer's name is read up to the width the card keeps; an emoji that the width would
    // cut in two is left out whole, so the name sold is the name the window read.
    void emojiAtTheWidthOfTheName()
    {
        Event ev;
        TForm_validar w;
        openOrderPanel(w);
        paste(w, QString(kOrder).replace(QStringLiteral("ANA MARIA D'ÁVILA"),
                                         QStringLiteral("ANA MARIA DOS SANTOS DE OLIVEIRAS🌸")));
        w.BTN_ValidarDadosW->click();
        QCOMPARE(ev.sold(), 1);
        QCOMPARE(ev.card(12, "Identifica").toString(), QStringLiteral("ANA MARIA DOS SANTOS DE OLIVEIRAS"));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("chance");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("seller");
        QTest::addColumn<QString>("message");
        QTest::newRow("no chance chosen") << -1 << "" << 0 << "Favor, informe o Tipo de Cartela";
        QTest::newRow("double chance") << 1 << "" << 0 << "No momento, esse recurso só está disponível";
        QTest::newRow("an edited range")
            << 0 << QString(kOrder).replace("0012", "1-500") << 0 << "O pedido deve trazer uma única cartela";
        QTest::newRow("not an order")
            << 0 << "Olá! Quero a cartela 12" << 0 << "Os dados colados não estão no formato do pedido";
        QTest::newRow("a seller gone since the list was filled")
            << 0 << kOrder << 3 << "Código de Vendedor não encontrado...";
        QTest::newRow("a card outside the event")
            << 0 << QString(kOrder).replace("0012", "0055") << 0 << "Cartela não existente";
    }
    void refusals()
    {
        QFETCH(int, chance);
        QFETCH(QString, pasted);
        QFETCH(int, seller);
        QFETCH(QString, message);
        Event ev;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(chance);
        w.Image15->click();
        if (chance != 0) {
            QVERIFY(!w.Panel_validarW->isVisible());
            QCOMPARE(w.focusWidget(), w.CMB_TIPO);
        } else {
            QVERIFY(w.Panel_validarW->isVisible());
            ev.form.tab_vend->exec(QStringLiteral("DELETE FROM cadVendedor WHERE Codvend = 9"));
            paste(w, pasted);
            w.cmb_VendW->setCurrentIndex(seller);
            w.BTN_ValidarDadosW->click();
        }
        QVERIFY2(anyStartsWith(ev.texts(), message), qPrintable(ev.texts().join('|')));
        QCOMPARE(ev.sold(), 0);
    }

    // Sold card 12 of the block 1 to 20: the unsold prepared cards of the block are offered;
    // choosing 15 and "Concluir" validates 15 with the order's buyer.
    void soldCardOffersTheBlocksUnsoldCards()
    {
        Event ev(18);
        for (int n : {3, 7})
            ev.sell(n);
        ev.sell(12, QStringLiteral("PRIMEIRO COMPRADOR"));
        TForm_validar w;
        openOrderPanel(w);
        paste(w, kOrder);
        w.BTN_ValidarDadosW->click();
        QVERIFY(w.Panel_Sugestao->isVisible());
        QCOMPARE(w.LBL_Bloco->text(), QStringLiteral("Bloco: 1 ao 20"));
        QCOMPARE(w.LBL_JaVendidaZap->text(), QStringLiteral("0012"));
        QCOMPARE(w.suggestions(), (QList<qint64>{1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18}));
        QCOMPARE(w.DBGrid_Sugestao->item(11, 0)->text(), QStringLiteral("0015"));
        QCOMPARE(w.DBGrid_Sugestao->item(11, 1)->text(), QStringLiteral("    Não"));
        QVERIFY(!w.Rich_DadosW->toPlainText().contains("Cartela:"));
        QVERIFY(w.ed_comprador->text().isEmpty());
        QVERIFY(w.ED_CARTELA->text().isEmpty());
        QCOMPARE(w.focusWidget(), w.DBGrid_Sugestao);
        // The numbers of the card under the cursor, by rows under B I N G O.
        w.DBGrid_Sugestao->setCurrentCell(11, 0);
        QCOMPARE(w.DBGrid4->rowCount(), 4);
        QCOMPARE(w.DBGrid4->item(0, 0)->text(), QString::number(1 + 15 % 11));
        QCOMPARE(w.DBGrid4->item(0, 1)->text(), QString::number(16 + 15 % 11));

        // VALIDAR waits for "Concluir".
        w.BTN_ValidarDadosW->click();
        QVERIFY(ev.texts().last().startsWith("Favor use o botão CONCLUIR"));

        emit w.DBGrid_Sugestao->cellDoubleClicked(11, 0);
        QCOMPARE(w.choiceTag(), 1);
        QCOMPARE(w.chosenSuggestion(), 11);
        QVERIFY(w.Rich_DadosW->toPlainText().startsWith("Desejo Comprar...\nCartela: 0015\n"));
        QCOMPARE(w.DBGrid_Sugestao->item(11, 0)->foreground().color(), QColor(255, 0, 0));
        QVERIFY(w.DBGrid_Sugestao->item(11, 0)->font().strikeOut());
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("pedido_sugestoes")));
        // A second choice is refused; the chosen one again undoes it.
        emit w.DBGrid_Sugestao->cellDoubleClicked(0, 0);
        QVERIFY(ev.texts().last().startsWith("Você só pode escolher 1 cartela"));
        QCOMPARE(w.chosenSuggestion(), 11);
        emit w.DBGrid_Sugestao->cellDoubleClicked(11, 0);
        QCOMPARE(w.choiceTag(), 0);
        QVERIFY(!w.Rich_DadosW->toPlainText().contains("Cartela:"));
        emit w.DBGrid_Sugestao->cellDoubleClicked(11, 0);

        w.Btn_ConcluirSug->click();
        QVERIFY(!w.Panel_Sugestao->isVisible());
        QCOMPARE(ev.card(15, "Validado").toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(15, "Identifica").toString(), QStringLiteral("ANA MARIA D'ÁVILA"));
        QCOMPARE(ev.card(15, "Fone").toString(), QStringLiteral("11987654321"));
        QCOMPARE(ev.card(12, "Identifica").toString(), QStringLiteral("PRIMEIRO COMPRADOR"));
        QCOMPARE(ev.sold(), 4);
    }

    // Leaving the suggestions without a choice asks first; with a choice it just closes.
    void leavingTheSuggestions_data()
    {
        QTest::addColumn<bool>("useConcluir");
        QTest::newRow("Concluir") << true;
        QTest::newRow("close picture") << false;
    }
    void leavingTheSuggestions()
    {
        QFETCH(bool, useConcluir);
        Event ev;
        ev.sell(12);
        TForm_validar w;
        openOrderPanel(w);
        paste(w, kOrder);
        w.BTN_ValidarDadosW->click();
        QAbstractButton* leave =
            useConcluir ? static_cast<QAbstractButton*>(w.Btn_ConcluirSug) : w.IMG_FECHA_SUG;
        leave->click();
        QVERIFY(ev.recorder.messages.last().text.startsWith("Você não efetuou a escolha"));
        QVERIFY(!ev.recorder.messages.last().defaultYes);
        QVERIFY(w.Panel_Sugestao->isVisible());
        ev.recorder.answers = {true};
        leave->click();
        QVERIFY(!w.Panel_Sugestao->isVisible());
        QCOMPARE(ev.sold(), 1);
    }

    // A block that cannot be read: a clear message, no suggestions, and the order keeps its
    // card line.
    void unreadableBlock_data()
    {
        QTest::addColumn<QString>("block");
        QTest::newRow("reversed") << " *Bloco Cart:* 20 ao 1";
        QTest::newRow("SQL in it") << " *Bloco Cart:* 1 ao 20 or 1=1";
    }
    void unreadableBlock()
    {
        QFETCH(QString, block);
        Event ev;
        ev.sell(12);
        TForm_validar w;
        openOrderPanel(w);
        paste(w, QString(kOrder).replace(" *Bloco Cart:* 1 ao 20", block));
        w.BTN_ValidarDadosW->click();
        QVERIFY(!w.Panel_Sugestao->isVisible());
        const QString last = ev.texts().last();
        QVERIFY2(last.startsWith("Cartela não Disponível para Validação") &&
                     last.contains("O bloco de cartelas"),
                 qPrintable(last));
        QVERIFY(w.Rich_DadosW->toPlainText().contains(" *Cartela:* 0012\n"));
        QCOMPARE(ev.sold(), 1);
    }

    // "Enviar Cartela por Zap" is kept by the close picture, not by Esc; with it ticked the
    // validated card is handed over for its image.
    void sendSettingAndSendAfterOrder()
    {
        Event ev;
        Sender sender;
        {
            TForm_validar w;
            openOrderPanel(w);
            QVERIFY(!w.Check_EnviarZap->isChecked());
            w.Check_EnviarZap->setChecked(true);
            w.Image13->click();
            QVERIFY(!w.Panel_validarW->isVisible());
        }
        QFile ini(ev.folder.file("ConfigT.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("EnviarDirVZap=1"));
        ini.close();
        TForm_validar w;
        openOrderPanel(w);
        QVERIFY(w.Check_EnviarZap->isChecked());
        paste(w, kOrder);
        w.BTN_ValidarDadosW->click();
        QCOMPARE(sender.lists, QStringList{"12;"});
        QCOMPARE(sender.flags, QList<int>{1});
        QCOMPARE(ev.form.EnvioWhatsApp, quint8(0));
        w.Check_EnviarZap->setChecked(false);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.Panel_validarW->isVisible());
        w.Image15->click();
        QVERIFY(w.Check_EnviarZap->isChecked());
    }

    void sendChoiceTheDriveRefusesIsToldWithItsReason_data()
    {
        using Step = testsupport::RefusingDriveCalls::Step;
        QTest::addColumn<int>("step"); // a Step the drive refuses, or -1: the program folder is read-only
        QTest::addColumn<QString>("told");
        QTest::newRow("the settings' sync refused")
            << int(Step::TemporarySync)
            << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar "
                              "com defeito)");
        // The superuser's folder is a read-only mount; another user's, one without the permission.
        QTest::newRow("a read-only program folder")
            << -1
            << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                                 : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
        QTest::newRow("the program folder's sync refused") << int(Step::FolderSync) << QString();
    }

    // "Enviar Cartela por Zap" kept by the close picture where the program folder's drive
    // refuses ConfigT.ini: the panel closes, and the organiser is told why the choice was not
    // kept, in the program's words; a choice in place that the drive did not confirm is told so.
    void sendChoiceTheDriveRefusesIsToldWithItsReason()
    {
        QFETCH(int, step);
        QFETCH(QString, told);
        Event ev;
        TForm_validar w;
        openOrderPanel(w);
        w.Check_EnviarZap->setChecked(true);
        ev.recorder.messages.clear();
        {
            std::optional<testsupport::RefusingDriveCalls> refusing;
            std::optional<testsupport::ReadOnlyFolder> readOnly;
            if (step < 0) {
                readOnly.emplace(ev.folder.path());
                QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
            } else {
                refusing.emplace(testsupport::RefusingDriveCalls::Step(step), EIO, ev.folder.path());
            }
            w.Image13->click();
        }
        QVERIFY(!w.Panel_validarW->isVisible());
        QCOMPARE(ev.recorder.texts().size(), 1);
        const QString said = ev.recorder.texts().first();
        const QString ini = ev.folder.file("ConfigT.ini");
        if (told.isEmpty()) {
            QCOMPARE(said, platform::unconfirmedText(ini));
            return;
        }
        QVERIFY2(
            said.startsWith(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(ini))),
            qPrintable(said));
        QVERIFY2(said.contains(told), qPrintable(said));
    }

    // The help of the order panel and the window's help box.
    void helps()
    {
        Event ev;
        TForm_validar w;
        openOrderPanel(w);
        emit w.Label12->linkActivated(QStringLiteral("leia"));
        QVERIFY(w.Panel_AjudaValidarW->isVisible());
        QCOMPARE(w.Panel_AjudaValidarW->pos(), QPoint(24, 48));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("pedido_ajuda")));
        w.Image16->click();
        QVERIFY(!w.Panel_AjudaValidarW->isVisible());
        emit w.Label115->linkActivated(QStringLiteral("ajuda"));
        const auto& msg = ev.recorder.messages.last();
        QCOMPARE(msg.caption, QStringLiteral("Valtemonia"));
        QVERIFY(msg.text.contains("'-'") && msg.text.contains("F7"));
    }

    // "Última Validada:" hands over its card, each card of a range, or refuses when empty.
    void lastValidatedImage_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("list");
        QTest::newRow("nothing validated") << ""
                                           << "";
        QTest::newRow("one card") << "23"
                                  << "23;";
        QTest::newRow("a range") << "10-13"
                                 << "10;11;12;13;";
    }
    void lastValidatedImage()
    {
        QFETCH(QString, entry);
        QFETCH(QString, list);
        Event ev;
        Sender sender;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        if (!entry.isEmpty()) {
            w.ED_CARTELA->setFocus();
            QTest::keyClicks(w.ED_CARTELA, entry);
            QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
            QCOMPARE(w.LBL_ULTIMA_VALID->text(), entry);
            QVERIFY(testsupport::keepPicture(w, QStringLiteral("pedido_ultima_validada")));
        }
        w.img_whats->click();
        if (list.isEmpty()) {
            QVERIFY(sender.lists.isEmpty());
            QVERIFY(ev.texts().last().startsWith("Você precisa validar uma cartela"));
        } else {
            QCOMPARE(sender.lists, QStringList{list});
        }
        QCOMPARE(ev.form.EnvioWhatsApp, quint8(0));
    }

    // The list's popup sends one card, or groups cards (the same card may come twice) that
    // the grouping panel sends together; a single send waits while a group is pending.
    void listPopupAndGroup()
    {
        Event ev;
        for (int n : {5, 6, 7})
            ev.sell(n);
        ev.form.tabcart->exec(QStringLiteral("UPDATE %1 SET Env_online = 'S' WHERE Cartela = 6")
                                  .arg(ev.form.tabcart->sqlName()));
        Sender sender;
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        auto* model = w.soldModel();
        QCOMPARE(model->rowCount(), 3);
        // Cards whose image was sent in green, the others in black.
        QCOMPARE(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
        QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
        auto action = [&](const char* name) {
            return w.Pop_Validadas->findChild<QAction*>(QString::fromLatin1(name));
        };
        auto select = [&](int row) { w.DBGrid3->setCurrentIndex(model->index(row, 0)); };

        select(0);
        action("EnviarApenasEssaCartela1")->trigger();
        QCOMPARE(sender.lists, QStringList{"5;"});
        select(2);
        action("AgruparmaisdeUma1")->trigger();
        action("AgruparmaisdeUma1")->trigger();
        select(0);
        action("AgruparmaisdeUma1")->trigger();
        QCOMPARE(w.ListaAgrupadaZap, QStringLiteral("7;7;5;"));
        QCOMPARE(w.ListBox1->count(), 3);
        QVERIFY(w.Panel_Agrupa_Whats->isVisible());
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("pedido_agrupadas")));
        action("EnviarApenasEssaCartela1")->trigger();
        QVERIFY(ev.texts().last().startsWith("Você tem cartelas em agrupamento"));
        QCOMPARE(sender.lists.size(), 1);
        w.Image14->click();
        QCOMPARE(sender.lists.last(), QStringLiteral("7;7;5;"));
        QCOMPARE(sender.flags, (QList<int>{1, 1}));
        QVERIFY(w.ListaAgrupadaZap.isEmpty());
        QCOMPARE(w.ListBox1->count(), 0);
        QVERIFY(!w.Panel_Agrupa_Whats->isVisible());

        // A failed hand-over also ends the group and the messaging mode.
        action("AgruparmaisdeUma1")->trigger();
        sender.fail = true;
        w.Image14->click();
        QVERIFY(ev.texts().last().startsWith("falha no preparo"));
        QVERIFY(w.ListaAgrupadaZap.isEmpty());
        QCOMPARE(ev.form.EnvioWhatsApp, quint8(0));

        // Closing the grouping panel asks before emptying the group.
        sender.fail = false;
        action("AgruparmaisdeUma1")->trigger();
        w.Img_FechaAgrupa->click();
        QCOMPARE(w.ListaAgrupadaZap, QStringLiteral("5;"));
        ev.recorder.answers = {true};
        w.Img_FechaAgrupa->click();
        QVERIFY(w.ListaAgrupadaZap.isEmpty());
        QVERIFY(!w.Panel_Agrupa_Whats->isVisible());
    }

    // Without the designer's saved choices the generation window says so, and the messaging
    // mode ends with the hand-over.
    void handOverWithoutSavedChoices()
    {
        Event ev;
        ev.sell(5);
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        w.DBGrid3->setCurrentIndex(w.soldModel()->index(0, 0));
        w.Pop_Validadas->findChild<QAction*>(QStringLiteral("EnviarApenasEssaCartela1"))->trigger();
        QVERIFY2(
            ev.texts().last().startsWith("Você está tentando usar o recurso de enviar uma Cartela Validada"),
            qPrintable(ev.texts().last()));
        QCOMPARE(ev.form.EnvioWhatsApp, quint8(0));
    }
};

QTEST_MAIN(TestPedidosWindow)
#include "tst_pedidos_window.moc"
