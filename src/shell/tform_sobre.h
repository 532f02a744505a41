#pragma once

#include "ui_tform_sobre.h"

#include <QDialog>

namespace shell {

// The about window of both programs: the product's name and version on a black strip,
// a panel with the contact details and an OK button.
class Tform_sobre : public QDialog, public Ui::Tform_sobre
{
    Q_OBJECT
public:
    explicit Tform_sobre(QWidget* parent = nullptr);
};

} // namespace shell
