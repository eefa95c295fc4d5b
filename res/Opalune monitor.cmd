@echo off
rem Starts the Opalune monitor in this folder, where its monitor.ini is.
cd /d "%~dp0"
start "" "%~dp0opalune.exe" monitor
