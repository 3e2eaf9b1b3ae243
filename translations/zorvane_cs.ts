<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>ArticleDate</name>
    <message>
        <source>HH:mm</source>
        <extracomment>The time of an article from today in its row (a QLocale format).</extracomment>
        <translation>HH:mm</translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>včera</translation>
    </message>
    <message>
        <source>MMM d</source>
        <extracomment>The date of an article from this year in its row (a QLocale format).</extracomment>
        <translation>d. M.</translation>
    </message>
    <message>
        <source>MMM d, yyyy</source>
        <extracomment>The date of an article from another year in its row (a QLocale format).</extracomment>
        <translation>d. M. yyyy</translation>
    </message>
</context>
<context>
    <name>ArticlePage</name>
    <message>
        <source>Untitled article</source>
        <translation>Článek bez názvu</translation>
    </message>
    <message>
        <source>Author: %1</source>
        <translation>Autor: %1</translation>
    </message>
    <message>
        <source>Channel: %1</source>
        <translation>Kanál: %1</translation>
    </message>
    <message>
        <source>Enclosures</source>
        <translation>Přílohy</translation>
    </message>
    <message>
        <source>MMM d, yyyy h:mm AP</source>
        <extracomment>The date and time of an article on its page (a QLocale format).</extracomment>
        <translation>d. M. yyyy H:mm</translation>
    </message>
    <message>
        <source>Open the article&apos;s page</source>
        <translation>Otevřít stránku článku</translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>Loading...</source>
        <translation>Načítám...</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez názvu</translation>
    </message>
</context>
<context>
    <name>BrowserWindow</name>
    <message>
        <source>Back</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Back to the previous page</source>
        <translation>Zpět na předchozí stránku</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vpřed</translation>
    </message>
    <message>
        <source>Forward to the next page</source>
        <translation>Vpřed na následující stránku</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zastavit</translation>
    </message>
    <message>
        <source>Stop loading the page</source>
        <translation>Zastavit načítání stránky</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>Load the page again</source>
        <translation>Načíst stránku znovu</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
</context>
<context>
    <name>ChannelPage</name>
    <message>
        <source>Enclosures:</source>
        <translation>Přílohy:</translation>
    </message>
    <message>
        <source>Contents of the channel &quot;%1&quot;</source>
        <extracomment>The heading of the channel page; %1 is the channel&apos;s title.</extracomment>
        <translation>Obsah kanálu &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1Zorvane&lt;/a&gt; is a product of %2Quenzel Software&lt;/a&gt;</source>
        <extracomment>The channel page&apos;s footer; %1 and %2 are the opening tags of links to the maker&apos;s site.</extracomment>
        <translation>%1Zorvane&lt;/a&gt; je produktem firmy %2Quenzel Software&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Questions and comments to %1</source>
        <extracomment>The channel page&apos;s footer; %1 is a link to the maker&apos;s mail address.</extracomment>
        <translation>Dotazy a připomínky na %1</translation>
    </message>
</context>
<context>
    <name>ExternalLinks</name>
    <message>
        <source>The link wants to open another program (scheme &quot;%1&quot;):

%2

Open it?</source>
        <extracomment>%1 is the link&apos;s scheme, %2 the whole link.</extracomment>
        <translation>Odkaz chce otevřít jiný program (schéma „%1“):

%2

Otevřít ho?</translation>
    </message>
    <message>
        <source>Link to another program</source>
        <translation>Odkaz na jiný program</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>help/help.html</source>
        <extracomment>The help page of this language, a file of the program&apos;s help/ folder.</extracomment>
        <translation>help/napoveda.html</translation>
    </message>
</context>
<context>
    <name>KeyStore</name>
    <message>
        <source>The settings cannot be saved to %1</source>
        <extracomment>%1 is the settings file.</extracomment>
        <translation>Nastavení nelze uložit do %1</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>Proxy server &lt;b&gt;%1&lt;/b&gt; asks for a login.</source>
        <translation>Proxy server &lt;b&gt;%1&lt;/b&gt; žádá přihlášení.</translation>
    </message>
    <message>
        <source>Server &lt;b&gt;%1&lt;/b&gt; asks for a login.</source>
        <translation>Server &lt;b&gt;%1&lt;/b&gt; žádá přihlášení.</translation>
    </message>
    <message>
        <source>Server &lt;b&gt;%1&lt;/b&gt; asks for a login: %2</source>
        <extracomment>%2 is the realm the server names.</extracomment>
        <translation>Server &lt;b&gt;%1&lt;/b&gt; žádá přihlášení: %2</translation>
    </message>
    <message>
        <source>Channel &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>Kanál &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The server refused the login entered.</source>
        <translation>Zadané přihlášení server odmítl.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Přihlášení</translation>
    </message>
    <message>
        <source>Login to the proxy server</source>
        <translation>Přihlášení k proxy serveru</translation>
    </message>
    <message>
        <source>Remember</source>
        <translation>Zapamatovat</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Storno</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Uživatel:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Heslo:</translation>
    </message>
</context>
<context>
    <name>MainActions</name>
    <message>
        <source>Find in articles</source>
        <translation>Hledat v článcích</translation>
    </message>
    <message>
        <source>Find in articles|Finds the articles of every channel whose title or text holds the words searched for</source>
        <translation>Hledat v článcích|Najde články všech kanálů, v jejichž názvu nebo textu jsou hledaná slova</translation>
    </message>
</context>
<context>
    <name>OfflinePage</name>
    <message>
        <source>Working offline</source>
        <translation>Pracuji offline</translation>
    </message>
    <message>
        <source>The program works offline</source>
        <translation>Program pracuje offline</translation>
    </message>
    <message>
        <source>That is why it did not load the page %1.</source>
        <extracomment>%1 is the address of the page that was not loaded.</extracomment>
        <translation>Stránku %1 proto nenačetl.</translation>
    </message>
    <message>
        <source>You return to online mode in the &lt;b&gt;Settings&lt;/b&gt; window: clear the option &lt;b&gt;Work offline&lt;/b&gt; and confirm with the OK button. Then load the page again.</source>
        <translation>Do režimu online se vrátíte v okně &lt;b&gt;Nastavit&lt;/b&gt;: zrušte volbu &lt;b&gt;Pracovat offline&lt;/b&gt; a potvrďte tlačítkem OK. Pak stránku načtěte znovu.</translation>
    </message>
</context>
<context>
    <name>RuntimeDir</name>
    <message>
        <source>The folder %1 cannot be used for the program&apos;s lock and local connections: %2.</source>
        <extracomment>%1 is a folder, %2 the reason.</extracomment>
        <translation>Složku %1 pro zámek programu a místní spojení nelze použít: %2.</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>není to složka</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>patří jinému uživateli</translation>
    </message>
    <message>
        <source>other users have access to it</source>
        <translation>mají do ní přístup i jiní uživatelé</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>&lt;b&gt;New and unread: %1&lt;/b&gt; of %2</source>
        <translation>&lt;b&gt;Nové a nepřečtené: %1&lt;/b&gt; z %2</translation>
    </message>
    <message numerus="yes">
        <source>All read (%n article(s))</source>
        <translation>
            <numerusform>Vše přečteno (%n článek)</numerusform>
            <numerusform>Vše přečteno (%n články)</numerusform>
            <numerusform>Vše přečteno (%n článků)</numerusform>
        </translation>
    </message>
    <message>
        <source>Your channels</source>
        <translation>Vaše kanály</translation>
    </message>
    <message>
        <source>You have no channels yet. Add them with the &lt;b&gt;Add&lt;/b&gt; button (Ctrl+N), by dragging a link from the web browser onto the list on the left, or with the &lt;b&gt;Import&lt;/b&gt; button.</source>
        <translation>Zatím nemáte žádné kanály. Přidejte je tlačítkem &lt;b&gt;Přidat&lt;/b&gt; (Ctrl+N), přetažením odkazu z prohlížeče do seznamu vlevo nebo tlačítkem &lt;b&gt;Import&lt;/b&gt;.</translation>
    </message>
    <message>
        <source>Channels: %1, new and unread articles: %2. The N key opens the next unread article.</source>
        <translation>Kanálů: %1, nových a nepřečtených článků: %2. Klávesou N otevřete další nepřečtený článek.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Nápověda</translation>
    </message>
</context>
<context>
    <name>SyncError</name>
    <message>
        <source>Login refused: the server does not know this name or password.</source>
        <translation>Přihlášení odmítnuto: server nezná toto jméno nebo heslo.</translation>
    </message>
    <message>
        <source>The server has access through the API switched off for this user (switch it on in the account&apos;s settings on the server).</source>
        <translation>Server má pro tohoto uživatele vypnutý přístup přes API (zapněte ho v nastavení účtu na serveru).</translation>
    </message>
    <message>
        <source>No server answers at this address.</source>
        <translation>Na této adrese žádný server neodpovídá.</translation>
    </message>
    <message>
        <source>There is no Tiny Tiny RSS server at this address.</source>
        <translation>Na této adrese není server Tiny Tiny RSS.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Server neodpověděl včas.</translation>
    </message>
    <message>
        <source>The server reported an error: %1</source>
        <translation>Server ohlásil chybu: %1</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About</source>
        <translation>O aplikaci</translation>
    </message>
    <message>
        <source>For your daily dose of utterly useless information from the Internet, without which you sadly cannot live a full life ;-)</source>
        <translation>Pro každodenní dávku zcela nepotřebných informací z Internetu, bez kterých bohužel nedokážete plnohodnotně žít ;-)</translation>
    </message>
    <message>
        <source>Build:</source>
        <translation>Build:</translation>
    </message>
    <message>
        <source>The application uses the following components/libraries under their licences</source>
        <translation>V aplikaci jsou použity následující komp/knihovny pod svými licencemi</translation>
    </message>
    <message>
        <source>Updates are at</source>
        <translation>Aktualizace najdete na</translation>
    </message>
    <message>
        <source>Library for the graphical user interface</source>
        <translation>Knihovna pro grafické uživatelské rozhraní</translation>
    </message>
    <message>
        <source>Library for working with XML documents</source>
        <translation>Knihovna pro práci s XML dokumenty</translation>
    </message>
    <message>
        <source>Library for HTTP communication</source>
        <translation>Knihovna pro HTTP komunikaci</translation>
    </message>
</context>
<context>
    <name>TChannelItemModel</name>
    <message>
        <source>Unread</source>
        <translation>Nepřečtené</translation>
    </message>
    <message>
        <source>Starred</source>
        <translation>S hvězdičkou</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Výsledky hledání</translation>
    </message>
    <message>
        <source>New and unread articles of every channel, newest first</source>
        <translation>Nové a nepřečtené články všech kanálů, nejnovější nahoře</translation>
    </message>
    <message>
        <source>Articles marked with a star, newest first</source>
        <translation>Články označené hvězdičkou, nejnovější nahoře</translation>
    </message>
    <message>
        <source>Articles whose title or text holds the words searched for, newest first</source>
        <translation>Články, jejichž název nebo text obsahuje hledaná slova, nejnovější nahoře</translation>
    </message>
</context>
<context>
    <name>TFeedProbe</name>
    <message>
        <source>The address is not valid.</source>
        <translation>Adresa není platná.</translation>
    </message>
    <message>
        <source>You follow this channel already: &quot;%1&quot;.</source>
        <translation>Tento kanál už odebíráte: „%1“.</translation>
    </message>
    <message>
        <source>The channel needs a login.</source>
        <translation>Kanál vyžaduje přihlášení.</translation>
    </message>
    <message>
        <source>The server answered with HTTP error %1.</source>
        <translation>Server odpověděl chybou HTTP %1.</translation>
    </message>
    <message>
        <source>The server cannot be reached.</source>
        <translation>Server nelze kontaktovat.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Server neodpověděl včas.</translation>
    </message>
    <message>
        <source>The transfer of data broke off.</source>
        <translation>Přenos dat se přerušil.</translation>
    </message>
    <message>
        <source>The page has no RSS, Atom or JSON Feed channel.</source>
        <translation>Na stránce není žádný kanál RSS, Atom ani JSON Feed.</translation>
    </message>
    <message>
        <source>The page links to a channel, but there is no channel at its address.</source>
        <translation>Stránka odkazuje na kanál, ale na jeho adrese žádný kanál není.</translation>
    </message>
</context>
<context>
    <name>TTreeFilterBar</name>
    <message>
        <source>Find in articles</source>
        <translation>Hledat v článcích</translation>
    </message>
</context>
<context>
    <name>TfImportLinks</name>
    <message>
        <source>A click on the Download button connects the program to the server and downloads the current list of channels the program&apos;s authors recommend to you. The channels you tick are added to your list when you press Add. We keep the list up to date.</source>
        <translation>Kliknutím na tlačítko stáhnout se program připojí k serveru a stáhne si aktuální seznam kanálů, které Vám doporučují autoři programu. Kanály, které si označíte, budou přidány do Vašeho seznamu po stisknutí Přidat. Seznam budeme průběžně aktualizovat.</translation>
    </message>
    <message>
        <source>Item %1 has no element &lt;%2&gt;.</source>
        <extracomment>%1 is the number of an item of the list, %2 the name of an XML element.</extracomment>
        <translation>Položka %1 nemá prvek &lt;%2&gt;.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Obsah</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Rank</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Stáhnout</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualizuj</translation>
    </message>
    <message>
        <source>Download the list from the web</source>
        <translation>Stáhni seznam z webu</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Close the window</source>
        <translation>Zavřít okno</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Přidat</translation>
    </message>
    <message>
        <source>Add the ticked channels</source>
        <translation>Přidat označené kanály</translation>
    </message>
    <message>
        <source>The list could not be downloaded, try again later...</source>
        <translation>Seznam se nezdařilo stáhnout, zkuste to později...</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created.</source>
        <translation>Složku %1 nelze vytvořit.</translation>
    </message>
    <message>
        <source>The file %1 cannot be saved: %2</source>
        <extracomment>%1 is a file, %2 the reason.</extracomment>
        <translation>Soubor %1 nelze uložit: %2</translation>
    </message>
    <message>
        <source>An error occurred:</source>
        <translation>Došlo k chybě:</translation>
    </message>
    <message>
        <source>You have not chosen any channel to import.</source>
        <translation>Nevybral jste žádný kanál k importu.</translation>
    </message>
</context>
<context>
    <name>TfSetup</name>
    <message>
        <source>Language</source>
        <translation>Jazyk</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Podle systému</translation>
    </message>
    <message>
        <source>Takes effect at the next start</source>
        <translation>Platí od dalšího spuštění</translation>
    </message>
</context>
<context>
    <name>TqzDialogButtons</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Storno</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ano</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Ne</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Přerušit</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Znovu</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorovat</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Vše</translation>
    </message>
</context>
</TS>
