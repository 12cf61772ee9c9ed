#pragma once
// What the link asks of the device information windows, for the application's LinkHooks (and
// the tests' hooks) to forward. GUI thread only.

#include <QtGlobal>

class subDialog_gainTable;

namespace DeviceWindows {
// The gain table, made without parent (it outlives whoever asked) when it does not exist.
subDialog_gainTable *gainTable();

// The frame's gain records: the gain table is made (without parent) when it does not exist.
void showFactoryRecord(const quint8 *record, int length);
void showUserRecord(const quint8 *record, int length);
// The disconnect step; nothing when the gain table does not exist.
void showNotConnected();
bool gainTableExists();
// The board list of the product information window, when that window exists.
void buildBoardList();
bool productInfoActive();
// The product information window's device list names the device the link opened itself.
void showLinkDevice();
} // namespace DeviceWindows
