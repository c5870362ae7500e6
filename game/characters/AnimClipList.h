#pragma once
#include <string>
#include <vector>

// The first clip address of a list that names no animation clip, as "<path>[i]: ..."; empty
// when all resolve. Clip lists of data assets use it to fail their load.
std::string CheckClipAddresses(const std::vector<std::string>& clips, const std::string& path);

// The same over rows that each hold a clip list: "<name>[row].<field>[i]: ...".
template <class Row>
std::string CheckClipRows(const std::vector<Row>& rows, std::vector<std::string> Row::*clips,
                          const std::string& name, const char* field) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::string e = CheckClipAddresses(rows[i].*clips, name + "[" + std::to_string(i) + "]." + field);
            !e.empty())
            return e;
    return {};
}
