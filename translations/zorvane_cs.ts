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
    <name>AutoLoad</name>
    <message>
        <source>Off</source>
        <translation>Vypnuto</translation>
    </message>
    <message>
        <source>5 minutes</source>
        <translation>5 minut</translation>
    </message>
    <message>
        <source>10 minutes</source>
        <translation>10 minut</translation>
    </message>
    <message>
        <source>20 minutes</source>
        <translation>20 minut</translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation>30 minut</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hodinu</translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation>2 hodiny</translation>
    </message>
    <message>
        <source>5 hours</source>
        <translation>5 hodin</translation>
    </message>
    <message>
        <source>12 hours</source>
        <translation>12 hodin</translation>
    </message>
    <message>
        <source>Once a day</source>
        <translation>1 denně</translation>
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
    <message>
        <source>The channel page cannot be written to the file %1: %2</source>
        <translation>Stránku kanálu nelze zapsat do souboru %1: %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>RSS channel reader.</source>
        <translation>Čtečka kanálů RSS.</translation>
    </message>
    <message>
        <source>address</source>
        <translation>adresa</translation>
    </message>
    <message>
        <source>A channel&apos;s address (http://, https://, feed:) or a file, added as a channel once confirmed.</source>
        <translation>Adresa kanálu (http://, https://, feed:) nebo soubor, které se po potvrzení přidají jako kanál.</translation>
    </message>
    <message>
        <source>[URL|FILE...]</source>
        <translation>[URL|SOUBOR...]</translation>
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
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Nápověda</translation>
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
        <source>Expand</source>
        <translation>Rozbalit</translation>
    </message>
    <message>
        <source>Expand|Expand the list</source>
        <translation>Rozbalit|Rozbalit seznam</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Sbalit</translation>
    </message>
    <message>
        <source>Collapse|Collapse the list</source>
        <translation>Sbalit|Sbalit seznam</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Přidat</translation>
    </message>
    <message>
        <source>Add|Add a new channel</source>
        <translation>Přidej|Přidej nový kanál</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Upravit</translation>
    </message>
    <message>
        <source>Edit|Edit the channel</source>
        <translation>Upravit|Upravit kanál</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Odstranit</translation>
    </message>
    <message>
        <source>Delete|Delete the selected channel</source>
        <translation>Vymaž|Vymaž zvolený kanál</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualizovat</translation>
    </message>
    <message>
        <source>Refresh|Load again</source>
        <translation>Aktaulizuj|Znovu načíst</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Download|Download the list of channels from the web</source>
        <translation>Načíst|Stáhnout seznam kanálů z webu</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Nastavit</translation>
    </message>
    <message>
        <source>Settings|Program settings</source>
        <translation>Nastavit|Nastavení programu</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programu</translation>
    </message>
    <message>
        <source>About|About the application</source>
        <translation>O programu|Informace o aplikaci</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zpět</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vpřed</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Stop|Stop loading</source>
        <translation>Zastavit|Ukončit načítání</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Domů</translation>
    </message>
    <message>
        <source>Home|Home page</source>
        <translation>Domů|Domovská stránka</translation>
    </message>
    <message>
        <source>Refresh channel</source>
        <translation>Aktualizovat kanál</translation>
    </message>
    <message>
        <source>Refreshes only the selected channel</source>
        <translation>Aktualizuje pouze vybraný kanál</translation>
    </message>
    <message>
        <source>Go to channel</source>
        <translation>Přejít na kanál</translation>
    </message>
    <message>
        <source>Goes to the channel&apos;s main page</source>
        <translation>Přejde na hlavní stránku kanálu</translation>
    </message>
    <message>
        <source>Channel in a window</source>
        <translation>Kanál do okna</translation>
    </message>
    <message>
        <source>Close this page</source>
        <translation>Zavři stránku</translation>
    </message>
    <message>
        <source>Import OPML...</source>
        <translation>Importovat OPML…</translation>
    </message>
    <message>
        <source>Import OPML|Add channels from an OPML file</source>
        <translation>Importovat OPML|Přidat kanály ze souboru OPML</translation>
    </message>
    <message>
        <source>Export OPML...</source>
        <translation>Exportovat OPML…</translation>
    </message>
    <message>
        <source>Export OPML|Save the list of channels to an OPML file</source>
        <translation>Exportovat OPML|Uložit seznam kanálů do souboru OPML</translation>
    </message>
    <message>
        <source>Mark channel as read</source>
        <translation>Označit kanál jako přečtený</translation>
    </message>
    <message>
        <source>Mark channel as read|Marks every article of the selected channel as read</source>
        <translation>Označit kanál jako přečtený|Označí všechny články vybraného kanálu jako přečtené</translation>
    </message>
    <message>
        <source>Mark all as read</source>
        <translation>Označit vše jako přečtené</translation>
    </message>
    <message>
        <source>Mark all as read|Marks every article of every channel as read</source>
        <translation>Označit vše jako přečtené|Označí všechny články všech kanálů jako přečtené</translation>
    </message>
    <message>
        <source>Next unread article</source>
        <translation>Další nepřečtený článek</translation>
    </message>
    <message>
        <source>Next unread|Opens the next new or unread article</source>
        <translation>Další nepřečtený|Otevře další nový nebo nepřečtený článek</translation>
    </message>
    <message>
        <source>Previous unread article</source>
        <translation>Předchozí nepřečtený článek</translation>
    </message>
    <message>
        <source>Previous unread|Opens the previous new or unread article</source>
        <translation>Předchozí nepřečtený|Otevře předchozí nový nebo nepřečtený článek</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>Filter|Show only unread or searched-for articles</source>
        <translation>Filtr|Zobrazit jen nepřečtené nebo hledané články</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Find|Find in the titles of articles</source>
        <translation>Hledat|Hledat v názvech článků</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>Address|Go to the address bar</source>
        <translation>Adresa|Přejít do adresního řádku</translation>
    </message>
    <message>
        <source>New page</source>
        <translation>Nová stránka</translation>
    </message>
    <message>
        <source>New page|Open a new page</source>
        <translation>Nová stránka|Otevřít novou stránku</translation>
    </message>
    <message>
        <source>Close page</source>
        <translation>Zavřít stránku</translation>
    </message>
    <message>
        <source>Close page|Closes the page that is shown</source>
        <translation>Zavřít stránku|Zavře stránku, která je vidět</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Další stránka</translation>
    </message>
    <message>
        <source>Next page|Switch to the next page</source>
        <translation>Další stránka|Přepnout na další stránku</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Předchozí stránka</translation>
    </message>
    <message>
        <source>Previous page|Switch to the previous page</source>
        <translation>Předchozí stránka|Přepnout na předchozí stránku</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>Help|Help for the program</source>
        <translation>Pomoc|Nápověda k programu</translation>
    </message>
    <message>
        <source>New folder...</source>
        <translation>Nová složka…</translation>
    </message>
    <message>
        <source>New folder|Creates a new folder for channels</source>
        <translation>Nová složka|Vytvoří novou složku pro kanály</translation>
    </message>
    <message>
        <source>Rename folder...</source>
        <translation>Přejmenovat složku…</translation>
    </message>
    <message>
        <source>Rename folder|Renames the selected folder</source>
        <translation>Přejmenovat složku|Přejmenuje vybranou složku</translation>
    </message>
    <message>
        <source>Delete folder</source>
        <translation>Odstranit složku</translation>
    </message>
    <message>
        <source>Delete folder|Deletes the selected folder; its channels move one level up</source>
        <translation>Odstranit složku|Odstraní vybranou složku, její kanály se přesunou o úroveň výš</translation>
    </message>
    <message>
        <source>Refresh folder</source>
        <translation>Aktualizovat složku</translation>
    </message>
    <message>
        <source>Refresh folder|Refreshes every channel in the selected folder</source>
        <translation>Aktualizovat složku|Aktualizuje všechny kanály ve vybrané složce</translation>
    </message>
    <message>
        <source>Mark folder as read</source>
        <translation>Označit složku jako přečtenou</translation>
    </message>
    <message>
        <source>Mark folder as read|Marks every article of the channels in the selected folder as read</source>
        <translation>Označit složku jako přečtenou|Označí všechny články kanálů ve vybrané složce jako přečtené</translation>
    </message>
    <message>
        <source>Import OPML into folder...</source>
        <translation>Importovat OPML do složky…</translation>
    </message>
    <message>
        <source>Import OPML into folder|Adds channels from an OPML file into the selected folder</source>
        <translation>Importovat OPML do složky|Přidá kanály ze souboru OPML do vybrané složky</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Označit hvězdičkou</translation>
    </message>
    <message>
        <source>Star|Stars the article or takes its star away; a starred article is never deleted</source>
        <translation>Označit hvězdičkou|Označí článek hvězdičkou, nebo ji odebere; článek s hvězdičkou se nesmaže</translation>
    </message>
    <message>
        <source>Mark as unread</source>
        <translation>Označit jako nepřečtené</translation>
    </message>
    <message>
        <source>Mark as unread|Marks a read article as unread again</source>
        <translation>Označit jako nepřečtené|Označí přečtený článek znovu jako nepřečtený</translation>
    </message>
    <message>
        <source>Reload page|Reload the page</source>
        <translation>Aktualizovat |Aktualizovat stránku</translation>
    </message>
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
    <name>Opml</name>
    <message>
        <source>Unknown</source>
        <translation>Neznámý</translation>
    </message>
    <message>
        <source>Zorvane channels</source>
        <translation>Kanály Zorvane</translation>
    </message>
</context>
<context>
    <name>OpmlFiles</name>
    <message>
        <source>Export OPML</source>
        <translation>Exportovat OPML</translation>
    </message>
    <message>
        <source>Import OPML</source>
        <translation>Importovat OPML</translation>
    </message>
</context>
<context>
    <name>PageDownloads</name>
    <message>
        <source>Save file</source>
        <translation>Uložit soubor</translation>
    </message>
    <message>
        <source>Downloading %1: %2</source>
        <translation>Stahuji %1: %2</translation>
    </message>
    <message>
        <source>The file %1 is downloaded.</source>
        <translation>Soubor %1 je stažen.</translation>
    </message>
    <message>
        <source>The file %1 could not be downloaded: %2</source>
        <translation>Soubor %1 se nepodařilo stáhnout: %2</translation>
    </message>
</context>
<context>
    <name>QtDispatcher</name>
    <message>
        <source>Unknown error</source>
        <translation>Neznámá chyba</translation>
    </message>
</context>
<context>
    <name>RefreshReport</name>
    <message>
        <source>Refresh failed: the server answered with HTTP error %1.</source>
        <translation>Aktualizace selhala: server odpověděl chybou HTTP %1.</translation>
    </message>
    <message>
        <source>Refresh failed: cannot connect to the server.</source>
        <translation>Aktualizace selhala: k serveru se nelze připojit.</translation>
    </message>
    <message>
        <source>Refresh failed: the server did not answer in time.</source>
        <translation>Aktualizace selhala: server neodpověděl včas.</translation>
    </message>
    <message>
        <source>Refresh failed: the transfer broke off.</source>
        <translation>Aktualizace selhala: přenos byl přerušen.</translation>
    </message>
    <message>
        <source>Refresh failed: the page links to a channel, but there is no channel at its address.</source>
        <translation>Aktualizace selhala: stránka odkazuje na kanál, ale na jeho adrese žádný kanál není.</translation>
    </message>
    <message>
        <source>Refresh failed: the address holds neither a channel nor a page that links to one.</source>
        <translation>Aktualizace selhala: na adrese není kanál ani stránka, která by na kanál odkazovala.</translation>
    </message>
    <message numerus="yes">
        <source>Updated %n channel(s)</source>
        <translation>
            <numerusform>Aktualizován %n kanál</numerusform>
            <numerusform>Aktualizovány %n kanály</numerusform>
            <numerusform>Aktualizováno %n kanálů</numerusform>
        </translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 s chybou</translation>
    </message>
    <message numerus="yes">
        <source>%n new article(s)</source>
        <translation>
            <numerusform>%n nový článek</numerusform>
            <numerusform>%n nové články</numerusform>
            <numerusform>%n nových článků</numerusform>
        </translation>
    </message>
    <message>
        <source>and more channels (%1)</source>
        <translation>a další kanály (%1)</translation>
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
    <name>SyncJob</name>
    <message>
        <source>The temporary folder for the sync cannot be created: %1</source>
        <translation>Nelze založit dočasnou složku pro synchronizaci: %1</translation>
    </message>
</context>
<context>
    <name>SyncModelBridge</name>
    <message>
        <source>The channels and folders of a Tiny Tiny RSS account cannot be moved into another category, into the account or out of it: the server does not allow it. Add the channel where you want it and delete the old one.</source>
        <translation>Kanály a složky účtu Tiny Tiny RSS nelze přesouvat do jiné kategorie, do účtu ani z něj: server to neumožňuje. Kanál přidejte tam, kde ho chcete mít, a původní smažte.</translation>
    </message>
</context>
<context>
    <name>SyncRunner</name>
    <message>
        <source>Tiny Tiny RSS sync failed: %1</source>
        <translation>Synchronizace Tiny Tiny RSS selhala: %1</translation>
    </message>
    <message>
        <source>Synchronized with Tiny Tiny RSS: </source>
        <translation>Synchronizováno s Tiny Tiny RSS: </translation>
    </message>
    <message numerus="yes">
        <source>%n channel(s)</source>
        <translation>
            <numerusform>%n kanál</numerusform>
            <numerusform>%n kanály</numerusform>
            <numerusform>%n kanálů</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n new article(s)</source>
        <translation>
            <numerusform>%n nový článek</numerusform>
            <numerusform>%n nové články</numerusform>
            <numerusform>%n nových článků</numerusform>
        </translation>
    </message>
    <message>
        <source>, changes sent: %1</source>
        <translation>, odesláno změn: %1</translation>
    </message>
    <message>
        <source>, refused by the server: %1</source>
        <translation>, server odmítl: %1</translation>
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
    <name>TRssTree</name>
    <message>
        <source>Drag links to RSS channels</source>
        <translation>Sem přetahujte z WWW prohlížeče</translation>
    </message>
    <message>
        <source>here from a web browser.</source>
        <translation>odkazy na RSS kanály.</translation>
    </message>
</context>
<context>
    <name>TSyncAccountBox</name>
    <message numerus="yes">
        <source>%n minute(s)</source>
        <translation>
            <numerusform>%n minutu</numerusform>
            <numerusform>%n minuty</numerusform>
            <numerusform>%n minut</numerusform>
        </translation>
    </message>
    <message>
        <source>once a day</source>
        <translation>1 denně</translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s)</source>
        <translation>
            <numerusform>%n hodinu</numerusform>
            <numerusform>%n hodiny</numerusform>
            <numerusform>%n hodin</numerusform>
        </translation>
    </message>
    <message>
        <source>Tiny Tiny RSS account</source>
        <translation>Účet Tiny Tiny RSS</translation>
    </message>
    <message>
        <source>Test the connection</source>
        <translation>Vyzkoušet spojení</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Adresa serveru</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Jméno</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchronizovat</translation>
    </message>
    <message>
        <source>Testing the connection...</source>
        <translation>Zkouším spojení…</translation>
    </message>
    <message>
        <source>The connection works, the login succeeded.</source>
        <translation>Spojení funguje, přihlášení proběhlo.</translation>
    </message>
</context>
<context>
    <name>TTrayMenu</name>
    <message>
        <source>Show</source>
        <translation>Zobrazit</translation>
    </message>
    <message>
        <source>Refresh all</source>
        <translation>Aktualizovat vše</translation>
    </message>
    <message>
        <source>Work offline</source>
        <translation>Pracovat offline</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Ukončit</translation>
    </message>
</context>
<context>
    <name>TTreeFilterBar</name>
    <message>
        <source>All channels and articles</source>
        <translation>Všechny kanály i články</translation>
    </message>
    <message>
        <source>Only new ones</source>
        <translation>Pouze novinky</translation>
    </message>
    <message>
        <source>New and unread</source>
        <translation>Nové a nepřečtené</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zobrazit</translation>
    </message>
    <message>
        <source>Find in articles</source>
        <translation>Hledat v článcích</translation>
    </message>
</context>
<context>
    <name>TfDialog</name>
    <message>
        <source>Not filled in correctly!</source>
        <translation>Chybně vyplněno!</translation>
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
    <name>TfNewChannel</name>
    <message>
        <source>from the channel</source>
        <translation>podle kanálu</translation>
    </message>
    <message>
        <source>New channel</source>
        <translation>Nový kanál</translation>
    </message>
    <message>
        <source>RSS channel address</source>
        <translation>Adresa RSS kanálu</translation>
    </message>
    <message>
        <source>Channel name</source>
        <translation>Název kanálu</translation>
    </message>
    <message>
        <source>Interval of the automatic refresh</source>
        <translation>Interval pro automatickou aktualizaci</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Složka</translation>
    </message>
    <message>
        <source>default (as in the settings)</source>
        <translation>výchozí (podle nastavení)</translation>
    </message>
    <message>
        <source>content from the channel</source>
        <translation>obsah z kanálu</translation>
    </message>
    <message>
        <source>web page</source>
        <translation>webová stránka</translation>
    </message>
    <message>
        <source>Open articles as</source>
        <translation>Otevírat články jako</translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <translation>Výchozí (%1)</translation>
    </message>
    <message>
        <source>none (the top level)</source>
        <translation>žádná (nejvyšší úroveň)</translation>
    </message>
    <message>
        <source>Looking for a channel at the address given...</source>
        <translation>Hledám kanál na zadané adrese…</translation>
    </message>
    <message>
        <source>Channel &quot;%1&quot; found.
Channel address: %2
Confirm with OK and the channel is added.</source>
        <translation>Nalezen kanál „%1“.
Adresa kanálu: %2
Potvrďte OK a kanál se přidá.</translation>
    </message>
    <message>
        <source>
Channel address from the page: %1</source>
        <translation>
Adresa kanálu ze stránky: %1</translation>
    </message>
    <message>
        <source>OK first looks for a channel at the address given (a web site&apos;s address will do).</source>
        <translation>OK nejprve vyhledá kanál na zadané adrese (stačí i adresa webu).</translation>
    </message>
</context>
<context>
    <name>TfRssMain</name>
    <message>
        <source>Refresh all</source>
        <translation>Aktualizovat vše</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>

The unreadable file was set aside as %1.</source>
        <translation>

Nečitelný soubor byl odložen jako %1.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Neznámý</translation>
    </message>
    <message>
        <source>New channel</source>
        <translation>Nový kanál</translation>
    </message>
    <message>
        <source>Edit channel</source>
        <translation>Upravit kanál</translation>
    </message>
    <message>
        <source>Really delete &quot;%1&quot;?</source>
        <translation>Opravdu odstranit „%1“?</translation>
    </message>
    <message>
        <source>Question...</source>
        <translation>Otázka...</translation>
    </message>
    <message>
        <source>As you have no channels yet, you can start with the ones we recommend. Do you want them?<byte value="xd"/>
(If you choose NO, you can open the list later with the IMPORT button)</source>
        <translation>Protože nemáte definovány žádné kanály, můžete pro začátek použít námi doporučené. Chcete ?<byte value="xd"/>
(Pokud zvolíte NE, můžete později seznam otevřít tlačítkem IMPORT)</translation>
    </message>
    <message>
        <source>Folder name:</source>
        <translation>Název složky:</translation>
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
        <source>Really delete the folder &quot;%1&quot;?
Its channels and subfolders move one level up, no channel is deleted.</source>
        <translation>Opravdu odstranit složku „%1“?
Její kanály a podsložky se přesunou o úroveň výš, žádný kanál se neodstraní.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is already here. Choose another name.</source>
        <translation>Složka „%1“ už na tomto místě je. Zvolte jiný název.</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nová složka</translation>
    </message>
    <message>
        <source>Rename folder</source>
        <translation>Přejmenovat složku</translation>
    </message>
    <message>
        <source>Add the channel &quot;%1&quot;?</source>
        <translation>Přidat kanál &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be added as a channel: channels are downloaded from web addresses (http:// or https://).</source>
        <translation>&quot;%1&quot; nelze přidat jako kanál: kanály se stahují z webových adres (http:// nebo https://).</translation>
    </message>
    <message numerus="yes">
        <source>Added %n channel(s)</source>
        <translation>
            <numerusform>Přidán %n kanál</numerusform>
            <numerusform>Přidány %n kanály</numerusform>
            <numerusform>Přidáno %n kanálů</numerusform>
        </translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be imported as OPML:
%2</source>
        <translation>Soubor &quot;%1&quot; nelze importovat jako OPML:
%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be saved:
%2</source>
        <translation>Soubor &quot;%1&quot; nelze uložit:
%2</translation>
    </message>
    <message>
        <source>, skipped %1</source>
        <translation>, přeskočeno %1</translation>
    </message>
    <message>
        <source>already subscribed: %1</source>
        <translation>už odebírané: %1</translation>
    </message>
    <message>
        <source>repeated in the file: %1</source>
        <translation>opakované v souboru: %1</translation>
    </message>
    <message>
        <source>address other than http or https: %1</source>
        <translation>adresa jiná než http nebo https: %1</translation>
    </message>
    <message>
        <source>The help was not found (the file %1 is missing).</source>
        <translation>Nápověda nebyla nalezena (soubor %1 chybí).</translation>
    </message>
    <message>
        <source>The data cannot be saved: %1</source>
        <translation>Data nelze uložit: %1</translation>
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
    <message>
        <source>Settings</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>Refresh channels at start</source>
        <translation>Aktualizovat kanály při startu</translation>
    </message>
    <message>
        <source>Work offline</source>
        <translation>Pracovat offline</translation>
    </message>
    <message>
        <source>New windows into tabs</source>
        <translation>Nová okna do záložek</translation>
    </message>
    <message>
        <source>Announce new articles</source>
        <translation>Oznamovat nové články</translation>
    </message>
    <message>
        <source>A message in the notification area when a refresh brings new articles while the window is hidden</source>
        <translation>Zpráva v oznamovací oblasti, když aktualizace přinese nové články a okno je skryté</translation>
    </message>
    <message>
        <source>Load pictures from the web</source>
        <translation>Načítat obrázky z webu</translation>
    </message>
    <message>
        <source>Open the last pages again at start</source>
        <translation>Při spuštění znovu otevřít stránky z minula</translation>
    </message>
    <message>
        <source>The pages open when the window closes open again at the next start</source>
        <translation>Stránky otevřené při zavření okna se při dalším spuštění otevřou znovu</translation>
    </message>
    <message>
        <source>Text size in the channel list</source>
        <translation>Velikost textu v seznamu kanálů</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Malé</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normální</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Velké</translation>
    </message>
    <message>
        <source>Keep running in the notification area when the window closes</source>
        <translation>Po zavření okna běžet v oznamovací oblasti</translation>
    </message>
    <message>
        <source>The program ends only with Quit in the icon&apos;s menu</source>
        <translation>Program skončí až příkazem Ukončit v nabídce ikony</translation>
    </message>
    <message>
        <source>Default refresh interval</source>
        <translation>Výchozí interval aktualizace</translation>
    </message>
    <message>
        <source>How often the channels without an interval of their own are refreshed</source>
        <translation>Jak často se aktualizují kanály, které nemají interval nastaven samy</translation>
    </message>
    <message>
        <source>Articles kept per channel</source>
        <translation>Uchovávat článků v kanálu</translation>
    </message>
    <message>
        <source>How many of each channel&apos;s newest articles stay until the next start; starred articles always stay</source>
        <translation>Kolik nejnovějších článků každého kanálu zůstane do dalšího spuštění; články s hvězdičkou zůstanou vždy</translation>
    </message>
    <message>
        <source>Open articles as</source>
        <translation>Otevírat články jako</translation>
    </message>
    <message>
        <source>web page</source>
        <translation>webovou stránku</translation>
    </message>
    <message>
        <source>content from the channel</source>
        <translation>obsah z kanálu</translation>
    </message>
    <message>
        <source>A channel can have a choice of its own in the channel&apos;s settings</source>
        <translation>Kanál může mít v nastavení kanálu vlastní volbu</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Use proxy</source>
        <translation>Použít proxy</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Jméno</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Heslo</translation>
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
<context>
    <name>UnreadCounts</name>
    <message>
        <source>Zorvane - unread articles: %1</source>
        <translation>Zorvane – nepřečtené články: %1</translation>
    </message>
</context>
</TS>
