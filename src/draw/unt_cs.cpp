/*
 * A winner alert whose label blinks by toggling its visibility on a one-second timer. F7 calls the
 * opener given at construction with the winners' heading, and any other key goes to QDialog.
 */
#include "draw/unt_cs.h"

#include <QKeyEvent>
#include <utility>

namespace draw {

TForm_cs::TForm_cs(ResultsOpener openResults, QWidget* parent)
    : QDialog(parent), m_openResults(std::move(openResults))
{
    setupUi(this);
    setFixedSize(size());
    setWindowTitle(QString());
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TForm_cs::Timer1Timer);
    Timer1.start();
}

void TForm_cs::Timer1Timer()
{
    Lbl_ganhadora->setVisible(!Lbl_ganhadora->isVisible());
}

void TForm_cs::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F7) {
        // With no opener, F7 is swallowed and does nothing.
        if (m_openResults)
            m_openResults(QStringLiteral("RELAÇÃO DE CARTELA(S) GANHADORA(S)"));
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace draw
