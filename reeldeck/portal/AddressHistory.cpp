/*
 * Keeps the address box's list in the settings store, one numbered key for each entry and a
 * separate count that tells loading how many to read. Text changes in the box run
 * VisitList_Change, including those made by code, unless the box's signals are blocked as in
 * clearList.
 */
#include "AddressHistory.h"

#include "PortalStartPage.h"

#include "../app/Dialogs.h"
#include "../app/Registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const QString kCountPath = Registry::kProgramKey + QStringLiteral("ReadIn\\");
const QString kFirstRunPath = Registry::kProgramKey + QStringLiteral("FirstRun");
// The list's count has always been a 16-bit number.
constexpr int kMaxEntries = 32767;
// More digits than the largest count can only be a damaged value.
constexpr int kMaxCountDigits = 5;

QString entryPath(int index) {
    return Registry::kProgramKey + QString::number(index) + QStringLiteral("\\");
}

} // namespace

AddressHistory::AddressHistory(QComboBox& visitList, QWidget* dialogParent)
    : m_visitList(visitList), m_dialogParent(dialogParent) {
    connect(&m_visitList, &QComboBox::editTextChanged, this, &AddressHistory::VisitList_Change);
}

// The length test keeps the number at 99999 or less, so toInt cannot overflow. "00012" gives 12,
// while "40000" passes the digit tests but exceeds the limit and gives -1.
int AddressHistory::storedCount(const QString& text) {
    if (text.isEmpty() || text.size() > kMaxCountDigits)
        return -1;
    for (QChar c : text) {
        // Plain digits only: toInt alone would also take a sign or surrounding spaces.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    const int count = text.toInt();
    return count <= kMaxEntries ? count : -1;
}

QString AddressHistory::shownEntry(const QString& entry) {
    QString shown = entry;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

void AddressHistory::clearList() {
    // Clearing an editable combo box also empties its edit text, so the text is kept and put back.
    // The blocker spans both steps, or each would run VisitList_Change.
    const QString text = m_visitList.currentText();
    const QSignalBlocker blocker(&m_visitList);
    m_visitList.clear();
    m_visitList.setEditText(text);
}

bool AddressHistory::LoadEntrysReg() {
    clearList();
    const int count = storedCount(Registry::RegistryRead(kCountPath));
    if (count < 0)
        return false;
    for (int i = 0; i < count; ++i)
        m_visitList.addItem(shownEntry(Registry::RegistryRead(entryPath(i))));
    return true;
}

void AddressHistory::SaveEntrysReg() {
    // Nothing is deleted here: after a longer list, old entries past the new count stay stored,
    // but loading stops before them.
    const int count = m_visitList.count();
    for (int i = 0; i < count; ++i)
        (void)Registry::RegistryWrite(entryPath(i), m_visitList.itemText(i), QStringLiteral("REG_SZ"));
    (void)Registry::RegistryWrite(kCountPath, QString::number(count), QStringLiteral("REG_SZ"));
}

void AddressHistory::mclearhistory_Click() {
    const Dialogs::Answer answer = Dialogs::instance().question(
        m_dialogParent, QStringLiteral("Do you want to delete the history of Reel Deck?"),
        QStringLiteral("Delete history?"), Dialogs::Icon::Information);
    if (answer != Dialogs::Answer::Yes)
        return;
    // Read before the delete, which takes this value along with the rest of the program key. It is
    // written back only if it was there.
    const QString firstRun = Registry::RegistryRead(kFirstRunPath);
    (void)Registry::RegistryDelete(Registry::kProgramKey);
    clearList();
    if (!firstRun.isEmpty())
        (void)Registry::RegistryWrite(kFirstRunPath, QStringLiteral("no"), QStringLiteral("REG_SZ"));
}

void AddressHistory::VisitList_Change(const QString& text) {
    if (text == PortalStartPage()) {
        // Runs this handling again on the empty text before going on.
        m_visitList.setEditText(QString());
    }
    // Everything from the caret to the end is selected, so the next typed
    // character replaces the rest of the address.
    if (QLineEdit* edit = m_visitList.lineEdit()) {
        // The length may run past the end; QLineEdit cuts it off there. With the caret at 4 in a
        // text of 10, the last six characters are selected.
        const int caret = edit->cursorPosition();
        edit->setSelection(caret, edit->text().size());
    }
}
