#pragma once
#include <string>

#include "Generator.h"

// The catalogue written out: the game's compiled-in tables, one JSON file, one SVG sheet.
std::string TablesSource(const Catalogue& cat);
std::string CatalogueJson(const Catalogue& cat);
std::string ReportSvg(const Catalogue& cat);
