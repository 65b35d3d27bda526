/*
 * Lets the serializer found for the path write the data; without one, the export fails.
 */
#include "core/CRuvo2DataExporter.h"

#include "core/CSerializerImage.h"

bool CRuvo2DataExporter::ExportDocument(CRuvo2Data& data, const std::string& path) {
    CSerializerImage* format = GetSerializer(path);
    return format && WriteImage(data, path, *format);
}
