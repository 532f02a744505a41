#include "platform/application.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void qtTextsInPortuguese();
};

namespace {

QStringList menuTexts(QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

// The texts Qt draws itself (the menu of a text field, the buttons of its standard dialogs)
// read in Portuguese like the rest of the programs, whatever language the machine is set to.
void TestApplication::qtTextsInPortuguese()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("Maria"));
    edit.selectAll();
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = menuTexts(*menu);
    QVERIFY2(texts.contains(QStringLiteral("Copiar")), qPrintable(texts.join(QLatin1String(", "))));
    QVERIFY2(texts.contains(QStringLiteral("Colar")), qPrintable(texts.join(QLatin1String(", "))));
    QVERIFY(!texts.contains(QStringLiteral("Paste")));

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Cancelar"));
}

int main(int argc, char** argv)
{
    // The machine set to another language: the programs' texts must not follow it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
