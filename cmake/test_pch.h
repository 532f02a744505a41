#pragma once
#include "qt_pch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
