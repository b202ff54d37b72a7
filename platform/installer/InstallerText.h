// The installer pair's texts in the user's language: the system's own, or English from a gettext catalogue.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qav::platform {

// Chooses the language of Setup's and GameDelete's texts from the environment as gettext
// does (LANGUAGE's first entry, else LC_ALL, LC_MESSAGES, LANG): in a Chinese or Japanese
// locale the system's own texts stay; in every other locale (C included) the texts come
// from `englishCatalogue`, a compiled gettext catalogue (.mo) keyed by the system's own
// texts. A text the catalogue lacks, or a damaged catalogue, leaves the system's own text.
void ChooseInstallerLanguage(std::span<const uint8_t> englishCatalogue);

// `text` (one of the system's own texts) in the chosen language. Before a choice, or in
// a Chinese or Japanese locale, `text` itself.
const char* Tr(const char* text);

// The language word the environment names ("zh_CN.UTF-8", "en", "C", ...).
std::string UserLanguage();

}  // namespace qav::platform
