/*
 * Builds the about dialog from its form, lets the OK button accept it, and centres it over the
 * parent's window.
 */
#include "shell/mainwindow/tform_sobre.h"

namespace shell {

Tform_sobre::Tform_sobre(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    if (parent) {
        const QRect p = parent->window()->frameGeometry();
        move(p.center() - rect().center());
    }
}

} // namespace shell
