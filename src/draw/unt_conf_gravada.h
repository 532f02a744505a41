#pragma once

#include "ui_unt_conf_gravada.h"

#include <QDialog>
#include <QSqlRecord>

class QStandardItemModel;

namespace report {
class Report;
}

namespace draw {

// The recorded rounds window: the rows of Conf_Grav.db, printed, deleted one by one or all,
// a winner erased, the balls of a round listed, and the last round without a winner
// reactivated: its balls replayed into the conference (and into an open draw window) in
// the round's own row.
class TForm_CONF_GRAVADA : public QDialog, public Ui::TForm_CONF_GRAVADA
{
    Q_OBJECT
public:
    explicit TForm_CONF_GRAVADA(QWidget* parent = nullptr);
    ~TForm_CONF_GRAVADA() override;

    void BitBtn1Click(); // Zerar Dados
    void BitBtn2Click(); // Reativar Conferência
    void BitBtn3Click(); // Imprimir
    void ExcluirRodadaClick();
    void VerPedrasClick();
    void ApagarGanhadorClick();

    // Rows in table order and the selected one (-1 when none).
    int rowCount() const { return int(m_rows.size()); }
    int selectedRow() const;
    void selectRow(int row);
    void reload();

    // The recorded rounds report over the given rows.
    static report::Report relatorio();

private:
    bool refuseRunningRow(qint64 codGrav);
    QList<QSqlRecord> m_rows;
    QStandardItemModel* m_model;
};

} // namespace draw
