#pragma once

#include <QObject>

namespace generation {

// The standard A4 single-chance print models of the 75x15 cards, with the four-in-one
// sheets. Created at start-up and kept until the program ends; never shown as a window.
class TFORM15_IMP_MOD_A4C1 : public QObject
{
    Q_OBJECT
public:
    explicit TFORM15_IMP_MOD_A4C1(QObject* parent = nullptr);
    ~TFORM15_IMP_MOD_A4C1() override;
};

extern TFORM15_IMP_MOD_A4C1* FORM15_IMP_MOD_A4C1;

} // namespace generation
