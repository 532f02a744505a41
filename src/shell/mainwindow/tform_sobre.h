#pragma once

#include <QDialog>

class QPushButton;

namespace shell {

// The about window of the main program: the product's name and version on a black strip,
// a panel with the contact details and an OK button.
class Tform_sobre : public QDialog
{
    Q_OBJECT
public:
    explicit Tform_sobre(QWidget* parent = nullptr);

    QPushButton* BitBtn1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace shell
