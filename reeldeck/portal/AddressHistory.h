#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QWidget;

// The address history: the list of the address box, loaded from the settings
// store at start-up and saved at shutdown, the Clear history command, and the
// address box's handling of text changes.
class AddressHistory : public QObject {
    Q_OBJECT

  public:
    AddressHistory(QComboBox& visitList, QWidget* dialogParent);

    // Replaces the list with the stored history. False when the stored count
    // is missing or not a whole number the list can hold: the list stays empty.
    bool LoadEntrysReg();
    // Stores the whole list; failed writes are skipped.
    void SaveEntrysReg();
    // Asks, then deletes every stored setting and empties the list, keeping
    // the first run done.
    void mclearhistory_Click();

    // The stored count as a number, or -1 when it is no whole number of zero
    // up to the most entries the list holds.
    static int storedCount(const QString& text);
    // An entry as the list shows it: control characters, which would break the
    // list's lines or hide text, become visible replacement marks.
    static QString shownEntry(const QString& entry);

  private:
    void VisitList_Change(const QString& text);
    // Empties the list; the edit text is not part of it and stays.
    void clearList();

    QComboBox& m_visitList;
    QWidget* m_dialogParent;
};
