#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cl {

class Scene;

// What a behaviour needs the scene assembler to have set. A behaviour lists its references in
// CheckWiring; every unset one is recorded as "Owner.field".
class WiringCheck {
public:
    void SetOwner(std::string_view owner) { owner_ = owner; }
    void Need(const void* reference, std::string_view field) { Need(reference != nullptr, field); }
    void Need(bool isSet, std::string_view field);
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    std::string owner_;
    std::vector<std::string> missing_;
};

// Every unset reference of every behaviour in the scene (inactive nodes included), in tree order.
std::vector<std::string> MissingReferences(const Scene& scene);

// Checks the assembled scene. In debug builds and tests a missing reference stops the program
// with the name of every one missing; a release build logs them once and goes on.
void RequireWiring(const Scene& scene);

} // namespace cl
