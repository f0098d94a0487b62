#include "catalogue/Catalogue.h"

#include "platform/LineReader.h"

// Placeholder until the documentation loader lands.
namespace kt {
std::vector<Text> DesignedFilterBoxItems() {
    return {"keinen Filter   ", "Visuelle Darstellung", "Allgemeines", "Masse, Geometrie etc.",
            "Hauptrotor Einstellungen", "Hauptrotor Auftrieb", "Hauptrotor Rotorkopf",
            "Bell-Hiller Paddel", "Heckrotor", "Gyro Einstellungen",
            "3-Achsen Stabillisierungssystem", "Antrieb", "Servos", "Rumpf", "Leitwerke",
            "Landegestell", "Sound"};
}
DocumentationChoice ChooseDocumentation(const std::string&, bool) { return {}; }
bool LoadDocumentation(const std::string&, bool, Catalogue&, std::vector<Text>&, MessageSink&) {
    return false;
}
void LoadDocumentationLines(const std::vector<Text>&, DocumentationMode, bool, Catalogue&,
                            std::vector<Text>&, MessageSink&) {}
}  // namespace kt
