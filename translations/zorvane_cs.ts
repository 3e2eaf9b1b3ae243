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
</TS>
