#include "plot/exchange_reader.h"

#include "runtime/file_io.h"
#include "runtime/io_errors.h"
#include "runtime/run_error.h"
#include "runtime/text_reader.h"

namespace verdalix {

ExchangeValues parseExchangeData(TextReader& reader)
{
    ExchangeValues v;
    const auto line = [&reader](long double& first, long double& second) {
        first = reader.readNumber();
        second = reader.readNumber();
        reader.skipLine();
    };
    line(v.Nsd, v.Msd);
    for (std::size_t i = 0; i < v.Nrd.size(); ++i)
        line(v.Nrd[i], v.Mrd[i]);
    v.scaleN = reader.readNumber();
    v.scaleM = reader.readNumber();
    return v;
}

ExchangeValues parseExchangeData(std::string_view bytes)
{
    TextReader reader(bytes);
    return parseExchangeData(reader);
}

ExchangeValues readExchangeFile(const std::string& path)
{
    FileReader file(path);
    try {
        if (!file.isOpen())
            throwIoError(file.openError(), IoDirection::Read);
        TextReader reader([&file](char* dest, std::size_t capacity) { return file.read(dest, capacity); });
        ExchangeValues values = parseExchangeData(reader);
        file.close();
        return values;
    } catch (const RunError& error) {
        throw error.inFile(path);
    }
}

}  // namespace verdalix
