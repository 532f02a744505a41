#pragma once

#include "ui_unt_apoiovalid.h"

#include <QDialog>

class QLineEdit;

namespace data {
class Database;
}

namespace sales::validation {

// The seller search of the validation window: the sellers whose name begins with the typed
// initials; Enter or a double click hands the chosen seller's code to the window.
class TForm_ApoioValidar : public QDialog, public Ui::TForm_ApoioValidar
{
    Q_OBJECT
public:
    TForm_ApoioValidar(data::Database& db, QLineEdit* codeField, QWidget* parent = nullptr);

    // Lists every seller, or those whose name begins with `initials` (upper-cased).
    void fill(const QString& initials = QString());
    // Writes the current row's code into the window's code field and closes.
    void choose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    data::Database& m_db;
    QLineEdit* m_codeField;
};

// A LIKE pattern for text that begins with `prefix`, its own "%", "_" and "\" escaped
// (use with ESCAPE '\').
QString likePrefix(const QString& prefix);

} // namespace sales::validation
