#pragma once

#include <QObject>

namespace generation {

// The standard A4 single-chance print models of the 75x25 cards, with the four-in-one
// sheets. Created at start-up and kept until the program ends; never shown as a window.
class TFORM25_IMP_MOD_A4C1 : public QObject
{
    Q_OBJECT
public:
    explicit TFORM25_IMP_MOD_A4C1(QObject* parent = nullptr);
    ~TFORM25_IMP_MOD_A4C1() override;
};

extern TFORM25_IMP_MOD_A4C1* FORM25_IMP_MOD_A4C1;

} // namespace generation
