#pragma once

#include <QString>

// The outside web pages the Help menu and the toolbar open in the desktop's
// browser. The host part is ours; the page paths are fixed.
namespace OutsidePages {

// The program's page on the maker's web site.
QString ProductPageAddress();
// The home page of the movie player's web site.
QString PlayerHomeAddress();
// The movie player's download page, which the version reminder offers.
QString PlayerDownloadAddress();
// The maker's site, which the about dialog shows and links to.
QString AboutLinkAddress();

// "Update" and "Help" (and the toolbar's Help button) open the product page.
void mupdate_Click();
void mhtmlhelp_Click();
// "About the movie player" opens the player's home page.
void mplayerlink_Click();

// Opens an address; a browser that cannot be started changes nothing else.
void open(const QString& address);

} // namespace OutsidePages
