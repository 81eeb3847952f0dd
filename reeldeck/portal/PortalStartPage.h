#pragma once

#include <QString>

// The address of the portal start page: a host of ours and the fixed path
// "/reeldeck/portal.htm". Tests point it at a server of their own.
QString PortalStartPage();
void setPortalStartPage(const QString& address);
