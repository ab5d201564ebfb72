#pragma once

#include <QFileInfo>

class ShaderPack;

// Recognises shader packs by their "shaders" folder, in a folder or a zip archive.
namespace ShaderPackUtils {

enum class ProcessingLevel { FULL, BASIC };

bool process(ShaderPack &pack, ProcessingLevel level = ProcessingLevel::FULL);
bool processZIP(ShaderPack &pack, ProcessingLevel level = ProcessingLevel::FULL);
bool processFolder(ShaderPack &pack, ProcessingLevel level = ProcessingLevel::FULL);

bool validate(QFileInfo file);

}  // namespace ShaderPackUtils
