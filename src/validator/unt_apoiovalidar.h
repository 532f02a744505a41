#pragma once

#include "ui_unt_apoiovalidar.h"
#include "validator/sellerfile.h"

#include <QDialog>

namespace validator {

// The seller list (F4): the sellers of the sellers file ordered by code, found by the
// beginning of their name; Enter or a double click hands the chosen code and name back.
class TForm_ApoioValidar : public QDialog, public Ui::TForm_ApoioValidar
{
    Q_OBJECT
public:
    TForm_ApoioValidar(const SellerFile& sellers, QWidget* parent = nullptr);

    void FormShow();
    void Ed_vendProcChange();
    void Ed_vendProcKeyPress(); // Enter
    void GridVendedorDblClick();

    // The chosen seller: code as a number without leading zeros, and name.
    const QString& chosenCode() const { return m_code; }
    const QString& chosenName() const { return m_name; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    QList<common::TRegVendedorExp> m_list;
    QString m_code;
    QString m_name;
};

} // namespace validator
