// What the toolkit's widgets read of the application core, which stands
// above the toolkit: configuration values, whether the lack-of-resource
// layer is up, and the new-version download link. Start-up installs each
// lookup here; until then (and in tests that install none) each answers as
// documented below. Dictionary texts have their own lookup
// (DictionaryText.h).
//
// Install before the first screen is built and leave in place: read on the
// game thread without a lock.
#pragma once

#include <functional>
#include <string>

// The "Data" text of a configuration record; empty without a lookup or for a
// missing record.
void setConfigDataLookup(std::function<std::string(int id)> lookup);
std::string configData(int id);

// Whether a lack-of-resource layer is on the running scene; false without a
// probe.
void setLackResourceProbe(std::function<bool()> probe);
bool isLackResourceLayerUp();

// The configuration id of the new-version download address (-1 for none),
// and the platform's opening of an address. Without them no address opens.
void setNewVersionLinkSource(std::function<int()> source);
void setUrlOpener(std::function<void(const std::string& url)> opener);
int newVersionLinkId();
void openUrl(const std::string& url);
