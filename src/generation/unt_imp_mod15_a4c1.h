#pragma once

#include "generation/standardreportform.h"

namespace generation {

// The standard report form of the 75x15 cards with the A4 single-chance pages, with the four-in-one sheets.
// Created at start-up and kept until the program ends; never shown as a window.
class TFORM15_IMP_MOD_A4C1 : public StandardReportForm
{
    Q_OBJECT
public:
    explicit TFORM15_IMP_MOD_A4C1(QObject* parent = nullptr);
    ~TFORM15_IMP_MOD_A4C1() override;
};

extern TFORM15_IMP_MOD_A4C1* FORM15_IMP_MOD_A4C1;

} // namespace generation
