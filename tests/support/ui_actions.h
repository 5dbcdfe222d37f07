#pragma once

#include <QQuickItem>
#include <QString>
#include <functional>

class AppWindow;

// What a user does with the mouse and keyboard on an item of the application window.
namespace UiActions {
// Clicks the centre of the visible item with this objectName; fails the test when there is none.
bool click(const AppWindow& app, const QString& objectName);
// Scrolls the visible item with this objectName into view and rests the mouse on its centre.
bool hover(const AppWindow& app, const QString& objectName);
// Focuses the visible text field with this objectName, empties it and types `text`, one key per
// character, any Unicode text ("Électricité", "€"). True when the field then holds exactly `text`.
bool typeInto(const AppWindow& app, const QString& objectName, const QString& text);
// The text of the visible item with this objectName; empty when none is shown.
QString shownText(const AppWindow& app, const QString& objectName);
// Holds the left button on the item until `done` holds, then releases it.
bool longPress(const AppWindow& app, const QString& objectName, const std::function<bool()>& done);
} // namespace UiActions
