#pragma once
#include "widgets_pch.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
