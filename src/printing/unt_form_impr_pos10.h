#pragma once

#include <QObject>

namespace printing {

// The free-layout print form of the 60x10 model: it applies the designed layout to the
// model's cards and shows the report preview. Created at start-up and kept until the
// program ends; it is never shown as a window of its own.
class TForm_impr_pos10 : public QObject
{
    Q_OBJECT
public:
    explicit TForm_impr_pos10(QObject* parent = nullptr);
    ~TForm_impr_pos10() override;
};

extern TForm_impr_pos10* Form_impr_pos10;

} // namespace printing
