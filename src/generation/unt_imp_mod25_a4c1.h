#pragma once

#include "generation/standardreportform.h"

namespace generation {

// The standard report form of the 75x25 cards with the A4 single-chance pages, with the four-in-one sheets.
// Created at start-up and kept until the program ends; never shown as a window.
class TFORM25_IMP_MOD_A4C1 : public StandardReportForm
{
    Q_OBJECT
public:
    explicit TFORM25_IMP_MOD_A4C1(QObject* parent = nullptr);
    ~TFORM25_IMP_MOD_A4C1() override;
};

extern TFORM25_IMP_MOD_A4C1* FORM25_IMP_MOD_A4C1;

} // namespace generation
