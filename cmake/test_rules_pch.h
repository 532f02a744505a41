#pragma once
#include "rules_pch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
