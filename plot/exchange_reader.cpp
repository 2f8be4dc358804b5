#include "plot/exchange_reader.h"

#include "runtime/file_io.h"
#include "runtime/io_errors.h"
#include "runtime/text_reader.h"

namespace verdalix {

ExchangeValues parseExchangeData(std::string_view bytes)
{
    TextReader reader(bytes);
    ExchangeValues v;
    const auto line = [&reader](long double& first, long double& second) {
        first = reader.readNumber();
        second = reader.readNumber();
        reader.skipLine();
    };
    line(v.Nsd, v.Msd);
    for (std::size_t i = 0; i < v.Nrd.size(); ++i)
        line(v.Nrd[i], v.Mrd[i]);
    line(v.scaleN, v.scaleM);
    return v;
}

ExchangeValues readExchangeFile(const std::string& path)
{
    const FileContents contents = readWholeFile(path);
    if (!contents.bytes)
        throwIoError(contents.openError, IoDirection::Read);
    return parseExchangeData(*contents.bytes);
}

}  // namespace verdalix
