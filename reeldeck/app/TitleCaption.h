#pragma once

class QLabel;
class QString;

// Sets the caption label by the caption rule: a text longer than 30
// characters shows its first 30 followed by "...".
void SetTitleCaption(QLabel& txtCaption, const QString& text);
