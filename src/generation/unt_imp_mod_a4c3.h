#pragma once

#include "generation/standardreportform.h"

namespace generation {

// The standard report form of the 75x20 cards with the triple-chance pages, A5 and A4 model I and II. Created
// by the generation window when the standard models panel opens and freed when it closes; never shown as a
// window.
class TFORM_IMP_MOD_A4C3 : public StandardReportForm
{
    Q_OBJECT
public:
    explicit TFORM_IMP_MOD_A4C3(QObject* parent = nullptr);
    ~TFORM_IMP_MOD_A4C3() override;
};

extern TFORM_IMP_MOD_A4C3* FORM_IMP_MOD_A4C3;

// The standard report form of the 75x15 cards with the triple-chance pages, A5 and A4 model I and II. Created
// by the generation window when the standard models panel opens and freed when it closes; never shown as a
// window.
class TFORM15_IMP_MOD_A4C3 : public StandardReportForm
{
    Q_OBJECT
public:
    explicit TFORM15_IMP_MOD_A4C3(QObject* parent = nullptr);
    ~TFORM15_IMP_MOD_A4C3() override;
};

extern TFORM15_IMP_MOD_A4C3* FORM15_IMP_MOD_A4C3;

// The standard report form of the 75x25 cards with the triple-chance pages, A5 and A4 model I and II. Created
// by the generation window when the standard models panel opens and freed when it closes; never shown as a
// window.
class TFORM25_IMP_MOD_A4C3 : public StandardReportForm
{
    Q_OBJECT
public:
    explicit TFORM25_IMP_MOD_A4C3(QObject* parent = nullptr);
    ~TFORM25_IMP_MOD_A4C3() override;
};

extern TFORM25_IMP_MOD_A4C3* FORM25_IMP_MOD_A4C3;

// The standard report form of the 75x24 cards with the triple-chance pages, A5 and A4 model I and II. Created
// by the generation window when the standard models panel opens and freed when it closes; never shown as a
// window.
class TFORM24_IMP_MOD_A4C3 : public StandardReportForm
{
    Q_OBJECT
public:
    explicit TFORM24_IMP_MOD_A4C3(QObject* parent = nullptr);
    ~TFORM24_IMP_MOD_A4C3() override;
};

extern TFORM24_IMP_MOD_A4C3* FORM24_IMP_MOD_A4C3;

} // namespace generation
