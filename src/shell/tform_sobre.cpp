#include "shell/tform_sobre.h"

#include "platform/programmode.h"

namespace shell {

Tform_sobre::Tform_sobre(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The print module names its own release in the caption.
    if (platform::isPrintModule())
        setWindowTitle(QStringLiteral("VALTREMONIA 5.0.6"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    if (parent) {
        const QRect p = parent->window()->frameGeometry();
        move(p.center() - rect().center());
    }
}

} // namespace shell
