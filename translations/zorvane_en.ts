<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>StartPage</name>
    <message numerus="yes">
        <source>All read (%n article(s))</source>
        <translation>
            <numerusform>All read (%n article)</numerusform>
            <numerusform>All read (%n articles)</numerusform>
        </translation>
    </message>
</context>
</TS>
