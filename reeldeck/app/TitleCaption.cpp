/*
 * Puts the text through captionRule before it reaches the label.
 */
#include "TitleCaption.h"

#include "Addresses.h"

#include <QLabel>

void SetTitleCaption(QLabel& txtCaption, const QString& text) {
    txtCaption.setText(captionRule(text));
}
