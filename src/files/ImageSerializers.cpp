/*
 * Builds the serializer objects for images and palettes and hands each one over to a list, which
 * the caller supplies and which owns them from then on. The two functions are independent of each
 * other and keep no state here. The image side also passes on the user-interface question and
 * gives the list the two functions for exporting and confirming a document.
 */
#include "files/ImageSerializers.h"

#include <memory>

#include "core/CSerializerList.h"
#include "files/CRuvo2DataExporter.h"
#include "files/CSerializerImageAseprite.h"
#include "files/CSerializerImageBmp.h"
#include "files/CSerializerImageDpx.h"
#include "files/CSerializerImageGif.h"
#include "files/CSerializerImageIcon.h"
#include "files/CSerializerImageJpeg.h"
#include "files/CSerializerImageMag.h"
#include "files/CSerializerImagePcx.h"
#include "files/CSerializerImagePng.h"
#include "files/CSerializerImageRuvo2Entry.h"
#include "files/CSerializerImageSPI.h"
#include "files/CSerializerImageWebp.h"
#include "files/CSusiePluginManager.h"
#include "palette/CSerializerPaletteAct.h"
#include "palette/CSerializerPaletteCsv.h"
#include "palette/CSerializerPaletteRgbquad.h"
#include "palette/CSerializerPaletteRuvo2.h"

void RegisterImageSerializers(CSerializerList& list, const CSerializerServices& services) {
    list.Add(std::make_unique<CSerializerImageRuvo2Entry>());
    // PNG, WebP and icon are the formats that receive the question; the pointer is passed on
    // unchecked, null included.
    list.Add(std::make_unique<CSerializerImagePng>(services.alphaChannelQuestion));
    list.Add(std::make_unique<CSerializerImageGif>());
    list.Add(std::make_unique<CSerializerImageBmp>());
    list.Add(std::make_unique<CSerializerImageAseprite>());
    list.Add(std::make_unique<CSerializerImageMag>());
    list.Add(std::make_unique<CSerializerImageDpx>());
    list.Add(std::make_unique<CSerializerImagePcx>());
    list.Add(std::make_unique<CSerializerImageJpeg>());
    list.Add(std::make_unique<CSerializerImageWebp>(services.alphaChannelQuestion));
    list.Add(std::make_unique<CSerializerImageIcon>(services.alphaChannelQuestion));
    // The plug-in format comes last and takes its manager from SusiePluginManager(), not from the
    // services.
    list.Add(std::make_unique<CSerializerImageSPI>(SusiePluginManager()));
    // These are plain functions set beside the formats, so they take no place in the order.
    list.SetDocumentExport(&ExportDocumentWithFormats, &AskDocumentSaveWithFormats);
}

void RegisterPaletteSerializers(CSerializerList& list) {
    list.Add(std::make_unique<CSerializerPaletteRuvo2>());
    list.Add(std::make_unique<CSerializerPaletteTxt>());
    list.Add(std::make_unique<CSerializerPaletteCsv>());
    list.Add(std::make_unique<CSerializerPaletteRgbquad>());
    list.Add(std::make_unique<CSerializerPaletteAct>());
}
