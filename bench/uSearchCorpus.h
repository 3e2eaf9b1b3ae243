#pragma once
// Generated articles for the search benchmarks: 500 channels of 1,000 articles (a few
// hundred words each, about seven in ten Czech, the rest English, in the HTML feeds use),
// made once per process from a fixed seed.
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace benchcorpus {

constexpr int ArticlesPerChannel = 1000;

// 500 channels; fewer with ZORVANE_BENCH_SEARCH_CHANNELS (a quick look, a profile).
inline int channelCount()
{
    static const int count = qEnvironmentVariableIsSet("ZORVANE_BENCH_SEARCH_CHANNELS")
                                 ? std::max(1, qEnvironmentVariableIntValue("ZORVANE_BENCH_SEARCH_CHANNELS"))
                                 : 500;
    return count;
}

inline const char* const CzechStems[] = {
    "vlád", "minist", "prezident", "parlament", "poslan", "senát", "občan", "měst", "obc", "kraj",
    "škol", "učitel", "student", "nemocnic", "lékař", "pacient", "zdravot", "dopravn", "silnic", "dálnic",
    "vlak", "autobus", "letišt", "počasí", "teplot", "sněh", "déšť", "bouřk", "povodn", "sucho",
    "ekonomik", "inflac", "mzd", "cen", "energi", "plyn", "elektřin", "benzín", "bank", "úrok",
    "firm", "podnik", "zaměstnan", "trh", "burz", "akci", "investic", "rozpočt", "daň", "důchod",
    "policist", "soud", "zákon", "trestn", "vyšetřován", "obžalob", "svědk", "advokát", "rozsudk", "věznic",
    "fotbal", "hokej", "tenis", "zápas", "turnaj", "mistrovstv", "reprezentac", "trenér", "hráč", "branka",
    "kultur", "divadl", "film", "koncert", "výstav", "knih", "spisovatel", "herc", "režisér", "festival",
    "technologi", "počítač", "telefon", "internet", "aplikac", "umělou inteligenc", "výzkum", "vědc", "univerzit", "laboratoř",
    "Prah", "Brn", "Ostrav", "Plzn", "Olomouc", "Liberc", "Českých Budějovic", "Hradc Králov", "Pardubic", "Zlín",
    "Evrop", "Německ", "Rakousk", "Slovensk", "Polsk", "Ukrajin", "Francí", "Itáli", "Španělsk", "Americ",
    "válk", "mír", "jednán", "dohod", "smlouv", "summit", "velvyslan", "armád", "obran", "bezpečnost",
    "životní prostřed", "les", "řek", "zvířat", "příro", "klimat", "emis", "odpad", "recyklac", "vod",
    "rodin", "dět", "rodič", "senior", "bydlen", "byt", "nájm", "hypoték", "stavb", "architekt",
};
inline const char* const CzechEndings[] = {"a", "y", "u", "ou", "e", "ě", "í", "ích", "ám", "ách", "ovi", "ů", "em", "ami", ""};
inline const char* const CzechWords[] = {
    "a", "v", "na", "se", "je", "že", "s", "z", "do", "o", "k", "to", "by", "jako", "ale", "po", "pro", "za",
    "který", "která", "které", "byl", "byla", "bylo", "jsou", "být", "má", "mají", "podle", "také", "už",
    "však", "nebo", "jeho", "její", "jejich", "při", "než", "když", "jen", "již", "ještě", "ve", "od", "ze",
    "tento", "tato", "toto", "letos", "loni", "včera", "dnes", "zítra", "týden", "měsíc", "rok", "roce",
    "nový", "nová", "nové", "velký", "malý", "český", "česká", "evropský", "hlavní", "další", "první",
    "uvedl", "uvedla", "řekl", "řekla", "oznámil", "podle", "mluvčí", "informoval", "zveřejnil", "potvrdil",
    "korun", "milionů", "miliard", "procent", "lidí", "hodin", "minut", "kilometrů", "stupňů",
    "žluťoučký", "kůň", "úpěl", "ďábelské", "ódy", "příliš", "čtvrtek", "pátek", "sobota", "neděle", "pondělí",
};
inline const char* const EnglishWords[] = {
    "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was", "with", "be", "by", "on",
    "not", "he", "this", "are", "or", "his", "from", "at", "which", "but", "have", "an", "had", "they",
    "you", "were", "their", "one", "all", "we", "can", "her", "has", "there", "been", "if", "more", "when",
    "will", "would", "who", "so", "no", "government", "minister", "president", "election", "market",
    "company", "price", "energy", "weather", "storm", "rain", "temperature", "police", "court", "law",
    "football", "hockey", "match", "season", "coach", "player", "culture", "theatre", "film", "concert",
    "technology", "computer", "software", "phone", "internet", "application", "research", "science",
    "university", "laboratory", "Europe", "Germany", "Prague", "London", "Washington", "war", "peace",
    "agreement", "security", "climate", "emissions", "water", "river", "forest", "family", "children",
    "housing", "rent", "mortgage", "building", "said", "announced", "reported", "confirmed", "according",
    "million", "billion", "percent", "people", "hours", "minutes", "yesterday", "today", "tomorrow",
    "week", "month", "year", "new", "first", "last", "next", "major", "local", "national", "international",
};
// Syllables of the long tail: names, rare words and word forms seen a few times only.
inline const char* const Syllables[] = {"ka", "ro", "mí", "tě", "lu", "zá", "ne", "pr", "vo", "sť", "bř", "ch", "ko",
                                 "dý", "ša", "ře", "ni", "po", "ju", "fi", "ga", "hů", "le", "mo", "ty", "vé",
                                 "za", "ši", "ďa", "ňo", "ex", "qu", "wi", "th", "er", "on", "an", "is"};

// A random source with Zipf-like choices over a list (rank r drawn with weight 1/(r+1)).
class TWordSource {
public:
    TWordSource() : FRandom(20261213)
    {
        for (const char* stem : CzechStems)
            for (const char* ending : CzechEndings)
                FCzech.push_back(std::string(stem) + ending);
        FCzech.insert(FCzech.end(), std::begin(CzechWords), std::end(CzechWords));
        std::shuffle(FCzech.begin(), FCzech.end(), FRandom);
        // The short function words are the most frequent.
        std::rotate(FCzech.begin(), std::find(FCzech.begin(), FCzech.end(), "a"), FCzech.end());
        FEnglish.assign(std::begin(EnglishWords), std::end(EnglishWords));
        FCzechWeights = zipfWeights(FCzech.size());
        FEnglishWeights = zipfWeights(FEnglish.size());
    }

    std::string Word(bool czech)
    {
        if (std::uniform_int_distribution<int>(0, 99)(FRandom) < 12)
            return rareWord();
        const auto& words = czech ? FCzech : FEnglish;
        const auto& weights = czech ? FCzechWeights : FEnglishWeights;
        const double at = std::uniform_real_distribution<double>(0, weights.back())(FRandom);
        return words[static_cast<size_t>(std::lower_bound(weights.begin(), weights.end(), at) - weights.begin())];
    }

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(FRandom); }

private:
    static std::vector<double> zipfWeights(size_t count)
    {
        std::vector<double> cumulative(count);
        double sum = 0;
        for (size_t r = 0; r < count; ++r)
            cumulative[r] = sum += 1.0 / static_cast<double>(r + 1);
        return cumulative;
    }

    std::string rareWord()
    {
        std::string word;
        const int syllables = Between(2, 4);
        for (int s = 0; s < syllables; ++s)
            word += Syllables[Between(0, std::size(Syllables) - 1)];
        return word;
    }

    std::mt19937 FRandom;
    std::vector<std::string> FCzech;
    std::vector<std::string> FEnglish;
    std::vector<double> FCzechWeights;
    std::vector<double> FEnglishWeights;
};

struct TBenchArticle {
    std::string Title;
    std::string Description;
    std::int64_t Published = 0;
};

// A description as feeds write it: paragraphs, some bold words and links, an image,
// a few character references.
inline TBenchArticle makeArticle(TWordSource& source, int channel, int article)
{
    const bool czech = source.Between(0, 9) < 7;
    TBenchArticle made;
    const int titleWords = source.Between(5, 10);
    for (int w = 0; w < titleWords; ++w) {
        if (w > 0)
            made.Title += ' ';
        made.Title += source.Word(czech);
    }
    made.Title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(made.Title[0])));
    std::string& html = made.Description;
    html = "<p><img src=\"https://img.example.cz/" + std::to_string(channel) + "/" + std::to_string(article)
           + ".jpg\" alt=\"\" width=\"300\"></p><p>";
    const int words = source.Between(150, 400);
    for (int w = 0; w < words; ++w) {
        const int kind = source.Between(0, 199);
        if (w > 0 && kind < 4)
            html += "</p><p>";
        else if (w > 0)
            html += kind < 6 ? "&nbsp;" : " ";
        const std::string word = source.Word(czech);
        if (kind >= 6 && kind < 10)
            html += "<b>" + word + "</b>";
        else if (kind >= 10 && kind < 13)
            html += "<a href=\"https://www.example.cz/clanek/" + std::to_string(article) + "?utm_source=rss&amp;utm_medium=feed\">"
                    + word + "</a>";
        else if (kind == 13)
            html += "&quot;" + word + "&quot;";
        else
            html += word;
        if (kind >= 180)
            html += kind >= 195 ? "." : ",";
    }
    html += ".</p>";
    // Within the last year, newer towards the top of the channel.
    made.Published = 1796000000 - static_cast<std::int64_t>(article) * 30000 - source.Between(0, 29999);
    return made;
}

struct TBenchStore {
    std::vector<std::vector<TBenchArticle>> Channels;
    std::size_t Bytes = 0;
};

inline const TBenchStore& benchStore()
{
    static const TBenchStore store = [] {
        TWordSource source;
        TBenchStore made;
        made.Channels.resize(channelCount());
        for (int c = 0; c < channelCount(); ++c) {
            made.Channels[c].reserve(ArticlesPerChannel);
            for (int a = 0; a < ArticlesPerChannel; ++a) {
                made.Channels[c].push_back(makeArticle(source, c, a));
                made.Bytes += made.Channels[c].back().Title.size() + made.Channels[c].back().Description.size();
            }
        }
        return made;
    }();
    return store;
}


} // namespace benchcorpus
