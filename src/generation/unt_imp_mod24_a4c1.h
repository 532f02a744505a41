#pragma once

#include <QObject>

namespace generation {

// The standard A4 single-chance print models of the 75x24 cards, with the four-in-one
// sheets. Created at start-up and kept until the program ends; never shown as a window.
class TFORM24_IMP_MOD_A4C1 : public QObject
{
    Q_OBJECT
public:
    explicit TFORM24_IMP_MOD_A4C1(QObject* parent = nullptr);
    ~TFORM24_IMP_MOD_A4C1() override;
};

extern TFORM24_IMP_MOD_A4C1* FORM24_IMP_MOD_A4C1;

} // namespace generation
