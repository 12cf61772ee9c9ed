<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>触摸屏现场工具</source>
        <translation>Touch Screen Field Tool</translation>
    </message>
    <message>
        <source>   诊 断  </source>
        <translation>   Diagnostics</translation>
    </message>
    <message>
        <source>   校 准  </source>
        <translation>   Calibration</translation>
    </message>
    <message>
        <source>   TUIO</source>
        <translation>   TUIO</translation>
    </message>
    <message>
        <source>  产品信息</source>
        <translation>  Product Info</translation>
    </message>
    <message>
        <source>  信号查看</source>
        <translation>  Signal View</translation>
    </message>
    <message>
        <source>  画点测试</source>
        <translation>  Draw Test</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>选择语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>NWPushButton</source>
        <translation>NWPushButton</translation>
    </message>
    <message>
        <source>   关于...</source>
        <translation>   About...</translation>
    </message>
    <message>
        <source>Diagnostic tool</source>
        <translation>Diagnostic tool</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>Connected!</translation>
    </message>
    <message>
        <source>Disconnected!</source>
        <translation>Disconnected!</translation>
    </message>
</context>
<context>
    <name>QCustomPlot</name>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>强弱评估</source>
        <translation>Strength evaluation</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>QThread</name>
    <message>
        <source>PanelConnect</source>
        <translation>Panel connected</translation>
    </message>
    <message>
        <source>PanelUnconnect</source>
        <translation>Panel not connected</translation>
    </message>
    <message>
        <source>log creat error!</source>
        <translation>Log file could not be created!</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>损坏</source>
        <translation>Damaged</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>获取数据长度有误，解析失败！</source>
        <translation>Wrong data length received, parsing failed!</translation>
    </message>
</context>
<context>
    <name>subDialog_batchSet</name>
    <message>
        <source>参数批量修改</source>
        <translation>Batch Parameter Change</translation>
    </message>
    <message>
        <source>起始地址：</source>
        <translation>Start addr.:</translation>
    </message>
    <message>
        <source>设定板数：</source>
        <translation>Board count:</translation>
    </message>
    <message>
        <source>设定项目：</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>接收增益1</source>
        <translation>RX gain 1</translation>
    </message>
    <message>
        <source>接收增益2</source>
        <translation>RX gain 2</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>TX power</translation>
    </message>
    <message>
        <source>设定参数：</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>设 置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>起始地址超出范围</source>
        <translation>Start address out of range</translation>
    </message>
    <message>
        <source>设定板数超出范围</source>
        <translation>Board count out of range</translation>
    </message>
    <message>
        <source>选择正确的设定项目</source>
        <translation>Select a valid parameter</translation>
    </message>
    <message>
        <source>选择正确的设定参数</source>
        <translation>Select a valid value</translation>
    </message>
</context>
<context>
    <name>subDialog_gainTable</name>
    <message>
        <source>信号增益调节</source>
        <translation>Signal Gain</translation>
    </message>
    <message>
        <source>板地址</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>0轴增益1</source>
        <translation>Gain 1</translation>
    </message>
    <message>
        <source>0轴增益2</source>
        <translation>Gain 2</translation>
    </message>
    <message>
        <source>发射功率</source>
        <translation>TX power</translation>
    </message>
    <message>
        <source>0轴增益1[用户]</source>
        <translation>Gain 1 [user]</translation>
    </message>
    <message>
        <source>0轴增益2[用户]</source>
        <translation>Gain 2 [user]</translation>
    </message>
    <message>
        <source>发射功率[用户]</source>
        <translation>TX power [user]</translation>
    </message>
    <message>
        <source>接收增益1 (0~7)</source>
        <translation>Gain 1 (0~7)</translation>
    </message>
    <message>
        <source>接收增益2 (0~3)</source>
        <translation>Gain 2 (0~3)</translation>
    </message>
    <message>
        <source>自动增益调整</source>
        <translation>Automatic gain</translation>
    </message>
    <message>
        <source>各轴增益独立调整</source>
        <translation>Adjust gain per axis</translation>
    </message>
    <message>
        <source>同轴增益均衡</source>
        <translation>Balance gain within axis</translation>
    </message>
    <message>
        <source>使能串口报告</source>
        <translation>Serial report</translation>
    </message>
    <message>
        <source>OVX串口协议</source>
        <translation>OVX serial protocol</translation>
    </message>
    <message>
        <source>Korvane串口协议</source>
        <translation>Korvane serial protocol</translation>
    </message>
    <message>
        <source>Belmor手势协议</source>
        <translation>Belmor gesture protocol</translation>
    </message>
    <message>
        <source>BelmorOSD协议</source>
        <translation>Belmor OSD protocol</translation>
    </message>
    <message>
        <source>TarvikOSD协议</source>
        <translation>Tarvik OSD protocol</translation>
    </message>
    <message>
        <source>Dovrel中控板协议</source>
        <translation>Dovrel control board protocol</translation>
    </message>
    <message>
        <source>Pemtra无安卓OSD</source>
        <translation>Pemtra OSD without Android</translation>
    </message>
    <message>
        <source>3M EXII 协议</source>
        <translation>3M EXII protocol</translation>
    </message>
    <message>
        <source>Ulvane</source>
        <translation>Ulvane</translation>
    </message>
    <message>
        <source>Kestor定制协议</source>
        <translation>Kestor custom protocol</translation>
    </message>
    <message>
        <source>IR军工</source>
        <translation>IR military</translation>
    </message>
    <message>
        <source>PemtraQM470安卓OSD上拉手势</source>
        <translation>Pemtra QM470 Android OSD gesture</translation>
    </message>
    <message>
        <source>新Ulvane协议</source>
        <translation>New Ulvane protocol</translation>
    </message>
    <message>
        <source>DranvikRB26主板协议</source>
        <translation>Dranvik RB26 mainboard protocol</translation>
    </message>
    <message>
        <source>[用户]</source>
        <translation>[user]</translation>
    </message>
    <message>
        <source>读 取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>批量修改</source>
        <translation>Batch Change</translation>
    </message>
    <message>
        <source>下 载</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>重 启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>Device not connected</translation>
    </message>
    <message>
        <source>参数下载失败！</source>
        <translation>Writing the parameters failed!</translation>
    </message>
    <message>
        <source>采样点</source>
        <translation>Sample point</translation>
    </message>
    <message>
        <source>采样点[用户]</source>
        <translation>Sample point [user]</translation>
    </message>
    <message>
        <source>设备忙，请稍后再试！</source>
        <translation>Device busy, please try again later!</translation>
    </message>
    <message>
        <source>下载参数，请确认？</source>
        <translation>Write the parameters to the device?</translation>
    </message>
    <message>
        <source>用户参数将被删除，且不可恢复，确定吗？</source>
        <translation>User parameters will be deleted and cannot be restored. Continue?</translation>
    </message>
    <message>
        <source>参数正在下载，请稍后再试！</source>
        <translation>Parameters are being written, please try again later!</translation>
    </message>
    <message>
        <source>设备参数未读取完成，请稍后再试！</source>
        <translation>Device parameters are still being read, please try again later!</translation>
    </message>
    <message>
        <source>参数太多，需要修改程序！</source>
        <translation>Too many parameters, the program needs changing!</translation>
    </message>
    <message>
        <source>参数块大小无效，不能下载！</source>
        <translation>Invalid parameter block size, cannot write!</translation>
    </message>
    <message>
        <source>参数块地址无效，不能下载！</source>
        <translation>Invalid parameter block address, cannot write!</translation>
    </message>
    <message>
        <source>增益1越限[0,7]</source>
        <translation>Gain 1 out of range [0,7]</translation>
    </message>
    <message>
        <source>增益2越限[0,3]</source>
        <translation>Gain 2 out of range [0,3]</translation>
    </message>
    <message>
        <source>发射功率越限[0,7]</source>
        <translation>TX power out of range [0,7]</translation>
    </message>
    <message>
        <source>采样点越限[0,255]</source>
        <translation>Sample point out of range [0,255]</translation>
    </message>
    <message>
        <source>board</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>InvalidParam</source>
        <translation>Invalid parameters</translation>
    </message>
</context>
<context>
    <name>subDialog_orientation</name>
    <message>
        <source>Display Orientation</source>
        <translation>Display Orientation</translation>
    </message>
    <message>
        <source>显示器：</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>方向自动识别</source>
        <translation>Detect direction</translation>
    </message>
    <message>
        <source>当前为:</source>
        <translation>Current:</translation>
    </message>
</context>
<context>
    <name>subDialog_report</name>
    <message>
        <source>检测报告</source>
        <translation>Test Report</translation>
    </message>
    <message>
        <source>打开其他报表</source>
        <translation>Other report</translation>
    </message>
</context>
<context>
    <name>subw_about</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>statusTip</source>
        <translation>statusTip</translation>
    </message>
    <message>
        <source>accessibleName</source>
        <translation>accessibleName</translation>
    </message>
    <message>
        <source>accessibleDescription</source>
        <translation>accessibleDescription</translation>
    </message>
    <message>
        <source>版本 Version 3.0</source>
        <translation>Version 3.0</translation>
    </message>
    <message>
        <source>发布时间 2020年 9月 1日</source>
        <translation>Released 1 September 2020</translation>
    </message>
    <message>
        <source>版权所有 保留所有权利</source>
        <translation>Copyright. All rights reserved.</translation>
    </message>
    <message>
        <source>用 户 手 册</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>Ovex</source>
        <translation>Ovex</translation>
    </message>
    <message>
        <source>公司logo</source>
        <translation>Company logo</translation>
    </message>
    <message>
        <source>公司名称</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>公司网址</source>
        <translation>Company website</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>无法打开用户手册：%1</source>
        <translation>Cannot open the user manual: %1</translation>
    </message>
</context>
<context>
    <name>subw_calibrate</name>
    <message>
        <source>校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Press &apos;ESC&apos; key or dual-touch more than 3 seconds to Exit!</source>
        <translation>Press &apos;ESC&apos; key or dual-touch more than 3 seconds to Exit!</translation>
    </message>
</context>
<context>
    <name>subw_calibrateConf</name>
    <message>
        <source>校 准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>区域校准模式</source>
        <translation>Window area mode</translation>
    </message>
    <message>
        <source>屏蔽区域外触摸</source>
        <translation>Ignore touches outside the area</translation>
    </message>
    <message>
        <source>左上角X坐标(pixel)：</source>
        <translation>Top left X (pixel):</translation>
    </message>
    <message>
        <source>左上角Y坐标(pixel)：</source>
        <translation>Top left Y (pixel):</translation>
    </message>
    <message>
        <source>区域宽度(pixel)：</source>
        <translation>Area width (pixel):</translation>
    </message>
    <message>
        <source>区域高度(pixel)：</source>
        <translation>Area height (pixel):</translation>
    </message>
    <message>
        <source>边缘坐标扩展</source>
        <translation>Edge extension</translation>
    </message>
    <message>
        <source>左边(mm)：</source>
        <translation>Left (mm):</translation>
    </message>
    <message>
        <source>右边(mm)：</source>
        <translation>Right (mm):</translation>
    </message>
    <message>
        <source>上边(mm)：</source>
        <translation>Top (mm):</translation>
    </message>
    <message>
        <source>下边(mm)：</source>
        <translation>Bottom (mm):</translation>
    </message>
    <message>
        <source>显示器：</source>
        <translation>Display:</translation>
    </message>
    <message>
        <source>方向自动识别</source>
        <translation>Detect direction</translation>
    </message>
    <message>
        <source>当前为:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>校准点：</source>
        <translation>Targets:</translation>
    </message>
    <message>
        <source>辅助校准点</source>
        <translation>Centre targets</translation>
    </message>
    <message>
        <source>校准点距离触摸边缘像素</source>
        <translation>Target distance from the touch edges in pixels</translation>
    </message>
    <message>
        <source>左(pixel）：</source>
        <translation>Left (pixel):</translation>
    </message>
    <message>
        <source>右(pixel）：</source>
        <translation>Right (pixel):</translation>
    </message>
    <message>
        <source>上(pixel）：</source>
        <translation>Top (pixel):</translation>
    </message>
    <message>
        <source>下(pixel）：</source>
        <translation>Bottom (pixel):</translation>
    </message>
    <message>
        <source>导出结果</source>
        <translation>Export result</translation>
    </message>
    <message>
        <source>Windows系统校准</source>
        <translation>Windows calibration</translation>
    </message>
    <message>
        <source>多区域校准</source>
        <translation>Multi-area calibration</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Restore default</translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation>Start calibration</translation>
    </message>
    <message>
        <source>调整方向并下载</source>
        <translation>Change direction and download</translation>
    </message>
    <message>
        <source>[不旋转]</source>
        <translation>[Not rotated]</translation>
    </message>
    <message>
        <source>[顺时针旋转90°]</source>
        <translation>[Rotated 90° clockwise]</translation>
    </message>
    <message>
        <source>[旋转180°]</source>
        <translation>[Rotated 180°]</translation>
    </message>
    <message>
        <source>[逆时针旋转90°]</source>
        <translation>[Rotated 90° counter-clockwise]</translation>
    </message>
    <message>
        <source>[横向]</source>
        <translation>[Landscape]</translation>
    </message>
    <message>
        <source>[纵向]</source>
        <translation>[Portrait]</translation>
    </message>
    <message>
        <source>[横向翻转]</source>
        <translation>[Landscape, flipped]</translation>
    </message>
    <message>
        <source>[纵向翻转]</source>
        <translation>[Portrait, flipped]</translation>
    </message>
    <message>
        <source>未读到触摸框的灯数，无法进行边缘坐标扩展。</source>
        <translation>The frame&apos;s lamp counts are not known: the edge extension cannot be applied.</translation>
    </message>
    <message>
        <source>均匀拉升会导致定位误差！</source>
        <translation>Uniform stretching causes position errors!</translation>
    </message>
    <message>
        <source>本系统不提供Windows系统校准。</source>
        <translation>Windows&apos; own tablet calibration is not available on this system.</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>Device not connected</translation>
    </message>
    <message>
        <source>固件版本太低，不支持该功能。</source>
        <translation>The firmware version is too old for this function.</translation>
    </message>
    <message>
        <source>无法读取屏幕尺寸！</source>
        <translation>The screen size cannot be read!</translation>
    </message>
    <message>
        <source>平均误差:</source>
        <translation>Average error:</translation>
    </message>
    <message>
        <source>像素</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>误差较大！建议重新校准！</source>
        <translation>Large error! Please calibrate again!</translation>
    </message>
    <message>
        <source>触摸坐标范围：</source>
        <translation>Touch range: </translation>
    </message>
    <message>
        <source>校准完成！</source>
        <translation>Calibration finished!</translation>
    </message>
    <message>
        <source>无校准数据，请先校准！</source>
        <translation>No calibration data: please calibrate first!</translation>
    </message>
    <message>
        <source>清除校准数据</source>
        <translation>Clear calibration data</translation>
    </message>
    <message>
        <source>确定清除校准数据吗？</source>
        <translation>Clear the calibration data?</translation>
    </message>
    <message>
        <source>清除后触摸点将恢复原始位置。</source>
        <translation>Touch points then return to their original positions.</translation>
    </message>
    <message>
        <source>校准尚未完成，校准数据无效！</source>
        <translation>The calibration is not complete: no valid calibration data!</translation>
    </message>
    <message>
        <source>无法创建文件！</source>
        <translation>Cannot create the file!</translation>
    </message>
    <message>
        <source>设备忙，请稍后再试！</source>
        <translation>The device is busy, please try again later!</translation>
    </message>
    <message>
        <source>校准数据下载失败！</source>
        <translation>Downloading the calibration data failed!</translation>
    </message>
    <message>
        <source>Window Offset y out of range!</source>
        <translation>Window Offset y out of range!</translation>
    </message>
    <message>
        <source>Window Width out of range!</source>
        <translation>Window Width out of range!</translation>
    </message>
    <message>
        <source>Window Height out of range!</source>
        <translation>Window Height out of range!</translation>
    </message>
    <message>
        <source>InvalidParamLeft</source>
        <translation>Invalid left margin</translation>
    </message>
    <message>
        <source>InvalidParamRight</source>
        <translation>Invalid right margin</translation>
    </message>
    <message>
        <source>InvalidParamUp</source>
        <translation>Invalid top margin</translation>
    </message>
    <message>
        <source>InvalidParamDown</source>
        <translation>Invalid bottom margin</translation>
    </message>
    <message>
        <source>UseDefault</source>
        <translation>using the default</translation>
    </message>
    <message>
        <source>CalibrationFalied</source>
        <translation>Calibration failed!</translation>
    </message>
    <message>
        <source>CalibrationFinished</source>
        <translation>Calibration finished!</translation>
    </message>
    <message>
        <source>DownloadFinish</source>
        <translation>Download finished</translation>
    </message>
    <message>
        <source>DownloadWait</source>
        <translation>Downloading... </translation>
    </message>
</context>
<context>
    <name>subw_diagnostic</name>
    <message>
        <source>诊 断</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>重新诊断</source>
        <translation>Retest</translation>
    </message>
    <message>
        <source>查看报表</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>输出报表</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>轴</source>
        <translation> axis:</translation>
    </message>
    <message>
        <source>个灯信号低（请检查触摸框内是否有遮挡，如无遮挡则为故障）, 位置：</source>
        <translation>lamps with low signal (check the frame for obstructions; if there are none, it is a fault), positions: </translation>
    </message>
    <message>
        <source>轴发射</source>
        <translation> axis emitters:</translation>
    </message>
    <message>
        <source>轴接收</source>
        <translation> axis receivers:</translation>
    </message>
    <message>
        <source>个灯不工作, 位置：</source>
        <translation>lamps not working, positions: </translation>
    </message>
    <message>
        <source>检测时间</source>
        <translation>Test time</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial no.:</translation>
    </message>
    <message>
        <source>硬件版本：</source>
        <translation>Hardware version:</translation>
    </message>
    <message>
        <source>BOOT版本：</source>
        <translation>Boot version:</translation>
    </message>
    <message>
        <source>固件版本：</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>固件状态：</source>
        <translation>Firmware state:</translation>
    </message>
    <message>
        <source>最大点数：</source>
        <translation>Max touch points:</translation>
    </message>
    <message>
        <source>总轴数: </source>
        <translation>Total axes: </translation>
    </message>
    <message>
        <source>X轴数: </source>
        <translation>X axes: </translation>
    </message>
    <message>
        <source>Y轴数: </source>
        <translation>Y axes: </translation>
    </message>
    <message>
        <source>X轴灯数: </source>
        <translation>X lamps: </translation>
    </message>
    <message>
        <source>Y轴灯数: </source>
        <translation>Y lamps: </translation>
    </message>
    <message>
        <source>自检合格</source>
        <translation>Self-test passed</translation>
    </message>
    <message>
        <source>自检不合格</source>
        <translation>Self-test failed</translation>
    </message>
    <message>
        <source>设备可能有问题，请插拔USB，请重新检查</source>
        <translation>The device may be faulty. Unplug and replug the USB cable, then test again</translation>
    </message>
    <message>
        <source>X轴整板信号低</source>
        <translation>Low signal on all X-axis boards</translation>
    </message>
    <message>
        <source>Y轴整板信号低</source>
        <translation>Low signal on all Y-axis boards</translation>
    </message>
    <message>
        <source>未检测到信号</source>
        <translation>No signal detected</translation>
    </message>
    <message>
        <source>PCBA_Report file create fail!</source>
        <translation>PCBA_Report file could not be created!</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>Device not connected</translation>
    </message>
    <message>
        <source>请清空触摸框内遮挡物</source>
        <translation>Please remove all obstructions from the touch frame</translation>
    </message>
    <message>
        <source>5秒钟后开始诊断...</source>
        <translation>Diagnosis starts in 5 seconds...</translation>
    </message>
    <message>
        <source>正在检测,请稍等...</source>
        <translation>Testing, please wait...</translation>
    </message>
</context>
<context>
    <name>subw_draw</name>
    <message>
        <source>画点测试</source>
        <translation>Draw Test</translation>
    </message>
    <message>
        <source>清 除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>设 定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>退 出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>画线</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>固定大小</source>
        <translation>Fixed size</translation>
    </message>
</context>
<context>
    <name>subw_multiCalibrate</name>
    <message>
        <source>多区域校准</source>
        <translation>Multi-area calibration</translation>
    </message>
    <message>
        <source>触摸框总长:</source>
        <translation>Frame width:</translation>
    </message>
    <message>
        <source>触摸框总宽:</source>
        <translation>Frame height:</translation>
    </message>
    <message>
        <source>显示区总长:</source>
        <translation>Display width:</translation>
    </message>
    <message>
        <source>显示区总宽:</source>
        <translation>Display height:</translation>
    </message>
    <message>
        <source>显示水平偏移:</source>
        <translation>Display x offset:</translation>
    </message>
    <message>
        <source>显示垂直偏移:</source>
        <translation>Display y offset:</translation>
    </message>
    <message>
        <source>区域数量:</source>
        <translation>Areas:</translation>
    </message>
    <message>
        <source>导 出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>添 加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>自动排列</source>
        <translation>Arrange</translation>
    </message>
    <message>
        <source>全部隐藏</source>
        <translation>Hide all</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>开始校准</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>下  载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source> No.</source>
        <translation> No.</translation>
    </message>
    <message>
        <source>Frame x0</source>
        <translation>Frame x0</translation>
    </message>
    <message>
        <source>Frame y0</source>
        <translation>Frame y0</translation>
    </message>
    <message>
        <source>Frame x1</source>
        <translation>Frame x1</translation>
    </message>
    <message>
        <source>Frame y1</source>
        <translation>Frame y1</translation>
    </message>
    <message>
        <source>Display x0</source>
        <translation>Display x0</translation>
    </message>
    <message>
        <source>Display y0</source>
        <translation>Display y0</translation>
    </message>
    <message>
        <source>Display x1</source>
        <translation>Display x1</translation>
    </message>
    <message>
        <source>Display y1</source>
        <translation>Display y1</translation>
    </message>
    <message>
        <source>too many areas!</source>
        <translation>too many areas!</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Touch Frame</source>
        <translation>Touch Frame</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Layout file</translation>
    </message>
    <message>
        <source>无法创建文件！</source>
        <translation>Cannot create the file!</translation>
    </message>
    <message>
        <source>无法读取文件！</source>
        <translation>Cannot read the file!</translation>
    </message>
    <message>
        <source>文件中没有区域布局！</source>
        <translation>The file holds no area layout!</translation>
    </message>
    <message>
        <source>校准失败！</source>
        <translation>Calibration failed!</translation>
    </message>
    <message>
        <source>CalibrationFalied</source>
        <translation>Calibration failed!</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>Area </translation>
    </message>
    <message>
        <source>平均误差:</source>
        <translation>Average error:</translation>
    </message>
    <message>
        <source>像素</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>误差较大！建议重新校准！</source>
        <translation>Large error! Please calibrate again!</translation>
    </message>
    <message>
        <source>触摸坐标范围：</source>
        <translation>Touch range: </translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>Device not connected</translation>
    </message>
    <message>
        <source>无校准数据，请先校准！</source>
        <translation>No calibration data: please calibrate first!</translation>
    </message>
    <message>
        <source>没有校准区域！</source>
        <translation>No calibration areas!</translation>
    </message>
</context>
<context>
    <name>subw_productInfo</name>
    <message>
        <source>产品信息</source>
        <translation>Product Info</translation>
    </message>
    <message>
        <source>设备路径：</source>
        <translation>Device path:</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Basic Info</translation>
    </message>
    <message>
        <source>PCBA板数</source>
        <translation>Boards</translation>
    </message>
    <message>
        <source>红外灯管数</source>
        <translation>IR lamps</translation>
    </message>
    <message>
        <source>X轴：</source>
        <translation>X axis:</translation>
    </message>
    <message>
        <source>Y轴：</source>
        <translation>Y axis:</translation>
    </message>
    <message>
        <source>尺寸：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>版本信息</source>
        <translation>Version Info</translation>
    </message>
    <message>
        <source>产品型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>硬件信息：</source>
        <translation>Hardware:</translation>
    </message>
    <message>
        <source>固件信息：</source>
        <translation>Firmware:</translation>
    </message>
    <message>
        <source>出厂时间：</source>
        <translation>Mfg. date:</translation>
    </message>
    <message>
        <source>序列号：</source>
        <translation>Serial no.:</translation>
    </message>
    <message>
        <source>使能串口报告</source>
        <translation>Serial report</translation>
    </message>
    <message>
        <source>OVX串口协议</source>
        <translation>OVX serial protocol</translation>
    </message>
    <message>
        <source>Korvane串口协议</source>
        <translation>Korvane serial protocol</translation>
    </message>
    <message>
        <source>Belmor手势协议</source>
        <translation>Belmor gesture protocol</translation>
    </message>
    <message>
        <source>BelmorOSD协议</source>
        <translation>Belmor OSD protocol</translation>
    </message>
    <message>
        <source>TarvikOSD协议</source>
        <translation>Tarvik OSD protocol</translation>
    </message>
    <message>
        <source>Dovrel中控板协议</source>
        <translation>Dovrel control board protocol</translation>
    </message>
    <message>
        <source>Pemtra无安卓OSD</source>
        <translation>Pemtra OSD without Android</translation>
    </message>
    <message>
        <source>3M EXII 协议</source>
        <translation>3M EXII protocol</translation>
    </message>
    <message>
        <source>Ulvane</source>
        <translation>Ulvane</translation>
    </message>
    <message>
        <source>Kestor定制协议</source>
        <translation>Kestor custom protocol</translation>
    </message>
    <message>
        <source>IR军工</source>
        <translation>IR military</translation>
    </message>
    <message>
        <source>PemtraQM470安卓OSD上拉手势</source>
        <translation>Pemtra QM470 Android OSD gesture</translation>
    </message>
    <message>
        <source>新Ulvane协议</source>
        <translation>New Ulvane protocol</translation>
    </message>
    <message>
        <source>DranvikRB26主板协议</source>
        <translation>Dranvik RB26 mainboard protocol</translation>
    </message>
    <message>
        <source>[用户]</source>
        <translation>[user]</translation>
    </message>
    <message>
        <source>启用串口报告</source>
        <translation>Serial report</translation>
    </message>
    <message>
        <source>读 取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>下 载</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>重 启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Belmor-OSD协议</source>
        <translation>Belmor OSD protocol</translation>
    </message>
    <message>
        <source>Tarvik-OSD协议</source>
        <translation>Tarvik OSD protocol</translation>
    </message>
    <message>
        <source>OVEX3M EXII协议</source>
        <translation>OVEX 3M EXII protocol</translation>
    </message>
    <message>
        <source>OrgUlvane协议</source>
        <translation>Original Ulvane protocol</translation>
    </message>
    <message>
        <source>Ulvane协议</source>
        <translation>Ulvane protocol</translation>
    </message>
    <message>
        <source>Dranvik-RB26主板协议</source>
        <translation>Dranvik RB26 mainboard protocol</translation>
    </message>
    <message>
        <source>设备无法打开！</source>
        <translation>The device cannot be opened!</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>Device not connected</translation>
    </message>
    <message>
        <source>用户参数将被删除，且不可恢复，确定吗？</source>
        <translation>User parameters will be deleted and cannot be restored. Continue?</translation>
    </message>
</context>
<context>
    <name>subw_signalShow</name>
    <message>
        <source>信号查看</source>
        <translation>Signal View</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>版本号：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>X轴模块数：</source>
        <translation>X modules:</translation>
    </message>
    <message>
        <source>Y轴模块数：</source>
        <translation>Y modules:</translation>
    </message>
    <message>
        <source>X轴模块</source>
        <translation>X module</translation>
    </message>
    <message>
        <source>灯数</source>
        <translation>Lamps</translation>
    </message>
    <message>
        <source>Y轴模块</source>
        <translation>Y module</translation>
    </message>
    <message>
        <source>信号增益调节</source>
        <translation>Signal Gain</translation>
    </message>
    <message>
        <source>板地址：</source>
        <translation>Board address:</translation>
    </message>
    <message>
        <source>0轴增益1：</source>
        <translation>Axis 0 gain 1:</translation>
    </message>
    <message>
        <source>0轴增益2：</source>
        <translation>Axis 0 gain 2:</translation>
    </message>
    <message>
        <source>自动增益调整</source>
        <translation>Automatic gain</translation>
    </message>
    <message>
        <source>增益表</source>
        <translation>Gain table</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>恢复出厂参数</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>柱图</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curve</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>信号评估</source>
        <translation>Evaluate signal</translation>
    </message>
    <message>
        <source>信号记录</source>
        <translation>Record signal</translation>
    </message>
    <message>
        <source>强弱评估</source>
        <translation>Strength evaluation</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>设备未连接</source>
        <translation>Device not connected</translation>
    </message>
    <message>
        <source>X直扫描</source>
        <translation>X straight scan</translation>
    </message>
    <message>
        <source>Y直扫描</source>
        <translation>Y straight scan</translation>
    </message>
    <message>
        <source>X左扫描</source>
        <translation>X left scan</translation>
    </message>
    <message>
        <source>X右扫描</source>
        <translation>X right scan</translation>
    </message>
    <message>
        <source>Y左扫描</source>
        <translation>Y left scan</translation>
    </message>
    <message>
        <source>Y右扫描</source>
        <translation>Y right scan</translation>
    </message>
</context>
<context>
    <name>subw_tuio</name>
    <message>
        <source>TUIO</source>
        <translation>TUIO</translation>
    </message>
    <message>
        <source>安装 TUIO v1.0</source>
        <translation>Install TUIO v1.0</translation>
    </message>
    <message>
        <source>安装 TUIO v1.1</source>
        <translation>Install TUIO v1.1</translation>
    </message>
    <message>
        <source>服务选择：</source>
        <translation>Service:</translation>
    </message>
    <message>
        <source>服务状态：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>启动</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>启动 flosc</source>
        <translation>Start flosc</translation>
    </message>
    <message>
        <source>删除 flosc 开机启动</source>
        <translation>Remove flosc autostart</translation>
    </message>
    <message>
        <source>启动 UDP-TCP-Bridge</source>
        <translation>Start UDP-TCP-Bridge</translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Bridge</source>
        <translation>Stop UDP-TCP-Bridge</translation>
    </message>
    <message>
        <source>卸载当前服务</source>
        <translation>Uninstall this service</translation>
    </message>
    <message>
        <source>TUIO 参数设置</source>
        <translation>TUIO settings</translation>
    </message>
    <message>
        <source>Enable TUIO</source>
        <translation>Enable TUIO</translation>
    </message>
    <message>
        <source>Big Point(s) Only (&gt;5cm)</source>
        <translation>Big Point(s) Only (&gt;5cm)</translation>
    </message>
    <message>
        <source>Touch Size</source>
        <translation>Touch Size</translation>
    </message>
    <message>
        <source>Disable Native Touch</source>
        <translation>Disable Native Touch</translation>
    </message>
    <message>
        <source>Enable UDP Port</source>
        <translation>Enable UDP Port</translation>
    </message>
    <message>
        <source>Enable TCP Port</source>
        <translation>Enable TCP Port</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Log Lever：</source>
        <translation>Log Level:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancle</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>刷 新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>服务名</source>
        <translation>Service name</translation>
    </message>
    <message>
        <source>显示名</source>
        <translation>Display name</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Win32服务</source>
        <translation>Program services</translation>
    </message>
    <message>
        <source>驱动程序服务</source>
        <translation>Driver services</translation>
    </message>
    <message>
        <source>打开服务管理失败！ 需要管理员权限运行！</source>
        <translation>Cannot open the service manager! Administrator rights are needed!</translation>
    </message>
    <message>
        <source>获取服务失败</source>
        <translation>Listing the services failed</translation>
    </message>
    <message>
        <source>获取服务成功</source>
        <translation>Services listed</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>運行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>有多个 TUIO 服务正在运行状态！请检查。       </source>
        <translation>Several TUIO services are running! Please check.       </translation>
    </message>
    <message>
        <source>Invalid Device Size</source>
        <translation>Invalid Device Size</translation>
    </message>
    <message>
        <source>Invalid UDP Host IP Address</source>
        <translation>Invalid UDP Host IP Address</translation>
    </message>
    <message>
        <source>UDP Port Number Select: [1024 ~ 65536]</source>
        <translation>UDP Port Number Select: [1024 ~ 65536]</translation>
    </message>
    <message>
        <source>Invalid TCP Host IP Address</source>
        <translation>Invalid TCP Host IP Address</translation>
    </message>
    <message>
        <source>TCP Port Number Select: [1024 ~ 65536]</source>
        <translation>TCP Port Number Select: [1024 ~ 65536]</translation>
    </message>
    <message>
        <source>正在启动</source>
        <translation>Starting</translation>
    </message>
    <message>
        <source>正在运行，确认要停止该服务吗？       </source>
        <translation> is running. Stop this service?       </translation>
    </message>
    <message>
        <source>启动服务失败!</source>
        <translation>Starting the service failed!</translation>
    </message>
    <message>
        <source>停止服务失败!</source>
        <translation>Stopping the service failed!</translation>
    </message>
    <message>
        <source>卸载完成，需要重新启动此工具！</source>
        <translation>Uninstalled. This tool must restart!</translation>
    </message>
    <message>
        <source>打开服务失败</source>
        <translation>Opening the service failed</translation>
    </message>
    <message>
        <source>启动服务成功</source>
        <translation>Service started</translation>
    </message>
    <message>
        <source>启动服务失败</source>
        <translation>Starting the service failed</translation>
    </message>
    <message>
        <source>停止服务成功</source>
        <translation>Service stopped</translation>
    </message>
    <message>
        <source>停止服务失败</source>
        <translation>Stopping the service failed</translation>
    </message>
    <message>
        <source>删除 flosc 成功！       </source>
        <translation>flosc autostart removed!       </translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Brudge 成功！       </source>
        <translation>UDP-TCP-Bridge stopped!       </translation>
    </message>
    <message>
        <source>此系统不支持安装包和卸载程序。</source>
        <translation>Installer packages and uninstallers are not supported on this system.</translation>
    </message>
    <message>
        <source>删除 flosc 开机启动失败：</source>
        <translation>Removing the flosc autostart failed: </translation>
    </message>
    <message>
        <source>停止 UDP-TCP-Bridge 失败：</source>
        <translation>Stopping the UDP-TCP-Bridge failed: </translation>
    </message>
    <message>
        <source>无法启动桥接程序：</source>
        <translation>The bridge program cannot be started: </translation>
    </message>
    <message>
        <source>未找到安装包：</source>
        <translation>Installer package not found: </translation>
    </message>
    <message>
        <source>卸载失败：</source>
        <translation>The uninstall failed: </translation>
    </message>
    <message>
        <source>产品代码设置无效：</source>
        <translation>The product code setting is invalid: </translation>
    </message>
    <message>
        <source>安装失败：</source>
        <translation>Installation failed: </translation>
    </message>
</context>
</TS>
