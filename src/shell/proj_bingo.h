#pragma once

#include "shell/tform1base.h"

#include <QPoint>

namespace shell {

// The main program's main window: a borderless picture of 1018 by 689 pixels. Its
// creation binds the databases and gives the tables their working names, its first show
// opens the event and runs the login gate, and its closing gives the tables their
// at-rest names again and ends the program.
class TForm1 : public TForm1Base
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation, show and close steps (the constructor runs the creation).
    void TForm1_FormCreate();
    void TForm1_FormShow();
    void TForm1_FormClose();

    // Text of the first error of the creation, empty when it succeeded (for tests).
    const QString& creationError() const { return m_creationError; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_shown = false;
    bool m_closed = false;
    QString m_creationError;
    QPoint m_dragOffset;
};

} // namespace shell
